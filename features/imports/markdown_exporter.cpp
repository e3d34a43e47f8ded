// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/imports/markdown_exporter.h"

#include "data/local/app_database.h"
#include "data/local/sqlite_connection.h"
#include "data/local/sqlite_statement.h"
#include "features/backup/backup_error.h"
#include "features/backup/ui_thread_progress.h"
#include "features/imports/foreign_export.h"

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

namespace {

// The notes a file begins with (those that answer no note still there),
// oldest first, `limit` at a time after the one `after` names as
// (created_at, id), each with its replies, oldest first.
struct ExportWindow {
    std::vector<ExportedNote> roots;
    std::vector<std::vector<ExportedNote>> replies;
};

constexpr int kRootsPerWindow = 500;

const char *const kExportedColumns
    = "n.\"id\", n.\"content\", n.\"created_at\", n.\"attachment_type\", n.\"attachment_path\", n.\"reply_to_id\", "
      "s.\"name\", n.\"attachment_duration_ms\" FROM \"notes\" n LEFT JOIN \"stacks\" s ON s.\"id\" = n.\"stack_id\" ";

ExportedNote exportedNote(const sqlite::Statement &statement)
{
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
    return note;
}

ExportWindow readExportWindow(sqlite::Connection &db, std::optional<QPair<qint64, qint64>> after)
{
    ExportWindow window;
    auto roots = db.cached(std::string("SELECT ") + kExportedColumns
        + "WHERE (n.\"reply_to_id\" IS NULL OR NOT EXISTS (SELECT 1 FROM \"notes\" p WHERE p.\"id\" = "
          "n.\"reply_to_id\")) AND (?1 IS NULL OR n.\"created_at\" > ?1 OR (n.\"created_at\" = ?1 AND n.\"id\" > ?2)) "
          "ORDER BY n.\"created_at\", n.\"id\" LIMIT ?3;");
    if (after) {
        roots.bind(1, after->first);
        roots.bind(2, after->second);
    } else {
        roots.bindNull(1);
        roots.bindNull(2);
    }
    roots.bind(3, qint64(kRootsPerWindow));
    while (roots.step())
        window.roots.push_back(exportedNote(roots));
    auto replies = db.cached(
        std::string("SELECT ") + kExportedColumns + "WHERE n.\"reply_to_id\" = ? ORDER BY n.\"created_at\", n.\"id\";");
    for (const ExportedNote &root : window.roots) {
        replies.reset();
        replies.bind(1, root.id);
        std::vector<ExportedNote> answers;
        while (replies.step())
            answers.push_back(exportedNote(replies));
        window.replies.push_back(std::move(answers));
    }
    return window;
}

// What the files written so far have taken: folder and file names, and the counts.
struct ExportProgress {
    MarkdownExportResult result;
    QHash<QString, QString> folderOfStack;
    QSet<QString> takenFolders;
    QHash<QString, QSet<QString>> takenFiles;
    qint64 done = 0;
};

void writeWindow(const QString &folder, const ExportWindow &window, ExportProgress &progress)
{
    MarkdownExportResult &result = progress.result;
    for (size_t w = 0; w < window.roots.size(); ++w) {
        const ExportedNote &note = window.roots[w];
        QString sub;
        if (!note.stack.isEmpty()) {
            auto found = progress.folderOfStack.constFind(note.stack);
            if (found == progress.folderOfStack.constEnd())
                found = progress.folderOfStack.insert(
                    note.stack, unique(MarkdownExporter::folderNameFor(note.stack), QString(), progress.takenFolders));
            sub = *found;
        }
        const QDir dir(sub.isEmpty() ? folder : QDir(folder).filePath(sub));
        if (!dir.exists() && !QDir().mkpath(dir.path()))
            failExport(QCoreApplication::translate("Backup", "%1 cannot be made.").arg(dir.path()));
        QSet<QString> &taken = progress.takenFiles[dir.path()];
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

        QString text = QStringLiteral("---\ncreated: ") + markdown_format::timeText(note.createdAt) + QLatin1Char('\n');
        if (!note.stack.isEmpty())
            text += QStringLiteral("stack: ") + markdown_format::quoted(note.stack) + QLatin1Char('\n');
        // Where the note stood among the notes of its second, which a time in
        // whole seconds cannot tell: their ids rise in that order.
        text += QStringLiteral("order: %1\n").arg(note.id);
        if (note.durationMs)
            text += QStringLiteral("duration_ms: %1\n").arg(*note.durationMs);
        text += QStringLiteral("---\n\n") + escapedText(note.content) + attach(note, base) + QLatin1Char('\n');
        ++result.notes;
        int replyNumber = 0;
        for (const ExportedNote &reply : window.replies[w]) {
            text += QStringLiteral("\n") + QLatin1String(markdown_format::replyRule) + QLatin1Char('\n')
                + QLatin1String(markdown_format::replyMarkerStart) + QStringLiteral(" created: ")
                + markdown_format::timeText(reply.createdAt) + QStringLiteral(" reply_to: ")
                + markdown_format::timeText(note.createdAt) + QStringLiteral(" order: %1").arg(reply.id)
                + (reply.durationMs ? QStringLiteral(" duration_ms: %1").arg(*reply.durationMs) : QString())
                + QStringLiteral(" -->\n\n") + escapedText(reply.content)
                + attach(reply, QStringLiteral("%1 reply %2").arg(base).arg(++replyNumber)) + QLatin1Char('\n');
            ++result.notes;
        }
        QSaveFile out(dir.filePath(fileName));
        if (!out.open(QIODevice::WriteOnly) || out.write(text.toUtf8()) < 0 || !out.commit())
            failExport(QCoreApplication::translate("Backup", "%1 cannot be written.").arg(dir.filePath(fileName)));
        progress.done += qint64(1 + window.replies[w].size());
    }
}

} // namespace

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
    const auto closed = [] { failExport(QCoreApplication::translate("Backup", "Export cancelled.")); };

    auto counting = m_database->read<qint64>([](sqlite::Connection &db) {
        auto statement = db.cached("SELECT count(*) FROM \"notes\";");
        statement.step();
        return statement.int64(0);
    });
    const qint64 total = co_await counting;
    if (!self)
        closed();
    const std::shared_ptr<std::atomic<bool>> stop = m_stop;
    const auto report = progressOnEmitterThread(self);

    // A window of notes at a time, read from the store and then written off
    // the UI thread: the export's memory does not grow with the store.
    auto progress = std::make_shared<ExportProgress>();
    progress->result.folder = folder;
    std::optional<QPair<qint64, qint64>> after;
    for (;;) {
        auto reading
            = m_database->read<ExportWindow>([after](sqlite::Connection &db) { return readExportWindow(db, after); });
        ExportWindow window = co_await reading;
        if (!self || stop->load())
            closed();
        if (window.roots.empty())
            break;
        after = qMakePair(window.roots.back().createdAt, window.roots.back().id);
        auto writing = QtConcurrent::run([folder, window = std::move(window), progress]() -> std::exception_ptr {
            try {
                writeWindow(folder, window, *progress);
                return nullptr;
            } catch (...) {
                return std::current_exception();
            }
        });
        const std::exception_ptr failure = co_await writing;
        if (failure)
            std::rethrow_exception(failure);
        if (!self)
            closed();
        report(double(progress->done) / double(std::max<qint64>(1, total)));
    }
    co_return progress->result;
}

} // namespace quillery
