// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/backup/markdown_exporter.h"

#include "data/local/app_database.h"
#include "data/local/sqlite_connection.h"
#include "data/local/sqlite_statement.h"
#include "features/backup/backup_error.h"
#include "features/backup/ui_thread_progress.h"
#include "features/backup/foreign_export.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <exception>
#include <vector>

namespace quillery {

namespace {

struct ExportedNote {
    qint64 id = 0;
    QString content;
    qint64 createdAt = 0;
    QString attachmentType;
    QString attachmentPath;
    std::optional<qint64> durationMs;
    qint64 replyTo = 0;
    QString stack;
};

[[noreturn]] void failExport(const QString &message)
{
    throw BackupError(ErrorKind::BackupInvalid, message.toStdString());
}

// A name not taken yet in `taken` (compared as the file systems that ignore
// letter case would).
QString unique(const QString &base, const QString &extension, QSet<QString> &taken)
{
    QString name = base + extension;
    for (int n = 2; taken.contains(name.toLower()); ++n)
        name = QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(extension);
    taken.insert(name.toLower());
    return name;
}

// In angle brackets, so that no character of a name ends the link early;
// escaped as well, for readers that take only the plain form.
QString linkTo(const QString &fileName)
{
    return QLatin1Char('<') + QString::fromUtf8(QUrl::toPercentEncoding(fileName, "-_.~")) + QLatin1Char('>');
}

// A note's text as the file holds it: a line that begins like a reply's
// marker gets one more backslash, which the import takes away again, so a
// note's text never splits into two notes.
QString escapedText(const QString &content)
{
    static const QRegularExpression marker(QStringLiteral("(^|\\n)<!-- (\\\\*)reply"));
    QString text = content;
    return text.replace(marker, QStringLiteral("\\1<!-- \\\\2reply"));
}

// Names Windows keeps for devices, with or without an extension: a folder
// of such a name cannot be made or opened there.
bool isReservedName(const QString &name)
{
    static const QRegularExpression reserved(
        QStringLiteral("^(con|prn|aux|nul|com[1-9]|lpt[1-9])(\\..*)?$"), QRegularExpression::CaseInsensitiveOption);
    return reserved.match(name).hasMatch();
}

} // namespace

MarkdownExporter::MarkdownExporter(AppDatabase *database, QObject *parent)
    : QObject(parent)
    , m_database(database)
{
}

QString MarkdownExporter::folderNameFor(const QString &stackName)
{
    QString name;
    for (const QChar c : stackName) {
        if (c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c))
            name += QLatin1Char('_');
        else
            name += c;
    }
    // No system keeps a name's leading dot visible, and Windows drops
    // trailing dots and spaces.
    name = name.left(120);
    const auto trimEnds = [](QString &text) {
        text = text.trimmed();
        while (text.startsWith(QLatin1Char('.')))
            text = text.mid(1).trimmed();
        while (text.endsWith(QLatin1Char('.')))
            text = text.chopped(1).trimmed();
    };
    trimEnds(name);
    if (name.isEmpty())
        name = QStringLiteral("Stack");
    if (isReservedName(name))
        name.prepend(QLatin1Char('_'));
    return name;
}

QCoro::Task<MarkdownExportResult> MarkdownExporter::run(QString folder)
{
    QPointer<MarkdownExporter> self(this);
    if (!m_database)
        failExport(QCoreApplication::translate("Backup", "There is no store to export."));
    const QDir target(folder);
    if (target.exists() && !target.isEmpty())
        failExport(QCoreApplication::translate("Backup", "%1 is not empty; choose a new folder.").arg(folder));
    if (!QDir().mkpath(folder))
        failExport(QCoreApplication::translate("Backup", "%1 cannot be made.").arg(folder));

    auto reading = m_database->read<std::vector<ExportedNote>>([](sqlite::Connection &db) {
        std::vector<ExportedNote> notes;
        auto statement = db.prepare(
            "SELECT n.\"id\", n.\"content\", n.\"created_at\", n.\"attachment_type\", n.\"attachment_path\", "
            "n.\"reply_to_id\", s.\"name\", n.\"attachment_duration_ms\" FROM \"notes\" n LEFT JOIN \"stacks\" s ON "
            "s.\"id\" = n.\"stack_id\" "
            "ORDER BY n.\"created_at\", n.\"id\";");
        while (statement.step()) {
            ExportedNote note;
            note.id = statement.int64(0);
            note.content = statement.text(1);
            note.createdAt = statement.int64(2);
            if (!statement.isNull(3) && !statement.isNull(4)) {
                note.attachmentType = statement.text(3);
                note.attachmentPath = statement.text(4);
            }
            note.replyTo = statement.isNull(5) ? 0 : statement.int64(5);
            note.stack = statement.isNull(6) ? QString() : statement.text(6);
            if (!note.attachmentPath.isEmpty() && !statement.isNull(7))
                note.durationMs = statement.int64(7);
            notes.push_back(std::move(note));
        }
        return notes;
    });
    const std::vector<ExportedNote> notes = co_await reading;
    if (!self)
        co_return MarkdownExportResult{};
    const std::shared_ptr<std::atomic<bool>> stop = m_stop;
    const auto report = progressOnEmitterThread(self);

    auto writing = QtConcurrent::run([folder, notes = std::move(notes), stop,
                                         report]() -> std::pair<MarkdownExportResult, std::exception_ptr> {
        MarkdownExportResult result;
        result.folder = folder;
        try {
            QHash<qint64, size_t> indexById;
            for (size_t i = 0; i < notes.size(); ++i)
                indexById.insert(notes[i].id, i);
            // Each thread's replies, oldest first, under the note they answer.
            QHash<qint64, std::vector<size_t>> replies;
            for (size_t i = 0; i < notes.size(); ++i)
                if (notes[i].replyTo && indexById.contains(notes[i].replyTo))
                    replies[notes[i].replyTo].push_back(i);

            QHash<QString, QString> folderOfStack;
            QSet<QString> takenFolders;
            QHash<QString, QSet<QString>> takenFiles;
            size_t done = 0;
            for (size_t i = 0; i < notes.size(); ++i) {
                const ExportedNote &note = notes[i];
                if (note.replyTo && indexById.contains(note.replyTo))
                    continue;
                if (stop->load())
                    failExport(QCoreApplication::translate("Backup", "Export cancelled."));
                QString sub;
                if (!note.stack.isEmpty()) {
                    auto found = folderOfStack.constFind(note.stack);
                    if (found == folderOfStack.constEnd())
                        found = folderOfStack.insert(
                            note.stack, unique(MarkdownExporter::folderNameFor(note.stack), QString(), takenFolders));
                    sub = *found;
                }
                const QDir dir(sub.isEmpty() ? folder : QDir(folder).filePath(sub));
                if (!dir.exists() && !QDir().mkpath(dir.path()))
                    failExport(QCoreApplication::translate("Backup", "%1 cannot be made.").arg(dir.path()));
                QSet<QString> &taken = takenFiles[dir.path()];
                const QString stamp
                    = QDateTime::fromSecsSinceEpoch(note.createdAt).toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
                const QString fileName = unique(stamp, QStringLiteral(".md"), taken);
                const QString base = fileName.chopped(3);

                auto attach = [&](const ExportedNote &owner, const QString &name) -> QString {
                    if (owner.attachmentPath.isEmpty() || !QFileInfo::exists(owner.attachmentPath))
                        return {};
                    const QString extension = QFileInfo(owner.attachmentPath).suffix().toLower();
                    const QString copyName
                        = unique(name, extension.isEmpty() ? QString() : QLatin1Char('.') + extension, taken);
                    if (!QFile::copy(owner.attachmentPath, dir.filePath(copyName)))
                        failExport(QCoreApplication::translate("Backup", "%1 cannot be copied into the export.")
                                       .arg(owner.attachmentPath));
                    ++result.files;
                    return owner.attachmentType == QLatin1String("image")
                        ? QStringLiteral("\n\n![](%1)").arg(linkTo(copyName))
                        : QStringLiteral("\n\n[Voice note](%1)").arg(linkTo(copyName));
                };

                QString text
                    = QStringLiteral("---\ncreated: ") + markdown_format::timeText(note.createdAt) + QLatin1Char('\n');
                if (!note.stack.isEmpty())
                    text += QStringLiteral("stack: ") + markdown_format::quoted(note.stack) + QLatin1Char('\n');
                // Where the note stood among the notes of its second, which a time in whole seconds cannot tell.
                text += QStringLiteral("order: %1\n").arg(i);
                if (note.durationMs)
                    text += QStringLiteral("duration_ms: %1\n").arg(*note.durationMs);
                text += QStringLiteral("---\n\n") + escapedText(note.content) + attach(note, base) + QLatin1Char('\n');
                ++result.notes;
                int replyNumber = 0;
                for (const size_t r : replies.value(note.id)) {
                    const ExportedNote &reply = notes[r];
                    text += QStringLiteral("\n") + QLatin1String(markdown_format::replyRule) + QLatin1Char('\n')
                        + QLatin1String(markdown_format::replyMarkerStart) + QStringLiteral(" created: ")
                        + markdown_format::timeText(reply.createdAt) + QStringLiteral(" reply_to: ")
                        + markdown_format::timeText(note.createdAt) + QStringLiteral(" order: %1").arg(r)
                        + (reply.durationMs ? QStringLiteral(" duration_ms: %1").arg(*reply.durationMs) : QString())
                        + QStringLiteral(" -->\n\n") + escapedText(reply.content)
                        + attach(reply, QStringLiteral("%1 reply %2").arg(base).arg(++replyNumber)) + QLatin1Char('\n');
                    ++result.notes;
                }
                QSaveFile out(dir.filePath(fileName));
                if (!out.open(QIODevice::WriteOnly) || out.write(text.toUtf8()) < 0 || !out.commit())
                    failExport(
                        QCoreApplication::translate("Backup", "%1 cannot be written.").arg(dir.filePath(fileName)));
                done += 1 + replies.value(note.id).size();
                if ((done & 255) == 0)
                    report(double(done) / double(std::max<size_t>(1, notes.size())));
            }
            return {result, nullptr};
        } catch (...) {
            return {result, std::current_exception()};
        }
    });
    auto [result, failure] = co_await writing;
    if (failure)
        std::rethrow_exception(failure);
    co_return result;
}

} // namespace quillery
