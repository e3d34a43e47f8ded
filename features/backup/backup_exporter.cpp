// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/backup/backup_exporter.h"

#include "features/backup/backup_format.h"
#include "features/backup/ui_thread_progress.h"
#include "data/local/app_database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <fcntl.h>
#include <sys/sendfile.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace quillery {

namespace {

using json = nlohmann::ordered_json;

// Notes read, and written into notes.json, at a time.
constexpr int kNotesPerWindow = 2000;

// One line of JSON without indentation, non-ASCII text kept as UTF-8. Invalid UTF-8 in a note
// becomes the replacement character; the library's default handler would throw and end the whole
// export.
std::string compact(const json &value)
{
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Formats already-compressed files fastest: deflating them again gains nothing.
ArchiveWriter::Level levelFor(const QString &fileName)
{
    static const QStringList compressed{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
        QStringLiteral("gif"), QStringLiteral("m4a"), QStringLiteral("mp4"), QStringLiteral("aac"),
        QStringLiteral("webp"), QStringLiteral("heic")};
    return compressed.contains(QFileInfo(fileName).suffix().toLower()) ? ArchiveWriter::Level::Fastest
                                                                       : ArchiveWriter::Level::Default;
}

// Puts the finished archive in the chosen place whole: a full disk or a
// crash leaves the earlier file there, never half a backup. On one
// filesystem that is a rename; across filesystems the kernel copies it
// beside the chosen file, and the copy is renamed over it. Returns the
// failure, or nothing.
QString placeArchive(const QString &temporary, const QString &destination)
{
    // A link to a backup stays a link; the file it names is replaced.
    const QFileInfo chosen(destination);
    const QString target = chosen.isSymLink() ? chosen.symLinkTarget() : destination;
    // On disk before it takes the earlier file's name: after a power cut the
    // name holds one backup or the other, not an empty file.
    {
        QFile written(temporary);
        if (!written.open(QIODevice::ReadWrite) || ::fdatasync(written.handle()) != 0)
            return QCoreApplication::translate("Backup", "Could not write %1: %2")
                .arg(temporary, QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (!QFileInfo(target).isDir()
        && ::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) == 0)
        return {};

    QFile source(temporary);
    if (!source.open(QIODevice::ReadOnly))
        return QCoreApplication::translate("Backup", "Could not read %1: %2").arg(temporary, source.errorString());
    QSaveFile copy(target);
    if (!copy.open(QIODevice::WriteOnly))
        return QCoreApplication::translate("Backup", "Could not write %1: %2").arg(destination, copy.errorString());
    qint64 left = source.size();
    while (left > 0) {
        const ssize_t sent
            = ::sendfile(copy.handle(), source.handle(), nullptr, size_t(std::min<qint64>(left, 1 << 30)));
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0) {
            const QString reason = sent < 0 ? QString::fromLocal8Bit(std::strerror(errno))
                                            : QCoreApplication::translate("Backup", "the file ended early");
            copy.cancelWriting();
            return QCoreApplication::translate("Backup", "Could not write %1: %2").arg(destination, reason);
        }
        left -= sent;
    }
    if (!copy.commit())
        return QCoreApplication::translate("Backup", "Could not write %1: %2").arg(destination, copy.errorString());
    source.close();
    QFile::remove(temporary);
    return {};
}

} // namespace

BackupExporter::BackupExporter(
    AppDatabase *database, QString appVersion, Clock clock, QString temporaryDirectory, QObject *parent)
    : QObject(parent)
    , m_database(database)
    , m_appVersion(std::move(appVersion))
    , m_clock(std::move(clock))
    , m_temporaryDirectory(std::move(temporaryDirectory))
{
    if (!m_clock)
        m_clock = [] { return std::chrono::system_clock::now(); };
    if (m_temporaryDirectory.isEmpty())
        m_temporaryDirectory = QDir::tempPath();
}

QString BackupExporter::exportDateText(std::chrono::system_clock::time_point time)
{
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(time.time_since_epoch()).count();
    const qint64 millis = micros >= 0 ? micros / 1000 : -((-micros + 999) / 1000);
    const int microPart = int(micros - millis * 1000);
    QString text
        = QDateTime::fromMSecsSinceEpoch(millis, Qt::LocalTime).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    if (microPart != 0)
        text += QStringLiteral("%1").arg(microPart, 3, 10, QLatin1Char('0'));
    return text;
}

QString BackupExporter::defaultFileName(std::chrono::system_clock::time_point time)
{
    QString stamp = exportDateText(time);
    // Colons and dots are not welcome in file names everywhere: "09:30:15.250" becomes
    // "09-30-15-250".
    stamp.replace(QLatin1Char(':'), QLatin1Char('-')).replace(QLatin1Char('.'), QLatin1Char('-'));
    return QStringLiteral("quillery_backup_") + stamp + QStringLiteral(".quillery");
}

QCoro::Task<QString> BackupExporter::write()
{
    QPointer<BackupExporter> self(this);
    if (!m_database)
        throw BackupError(ErrorKind::BackupNotSaved,
            QCoreApplication::translate("Backup", "There is no note store to export.").toStdString());
    const QString appVersion = m_appVersion;

    const auto exportTime = m_clock();
    const QString temporary = QDir(m_temporaryDirectory).filePath(defaultFileName(m_clock()));
    const auto closed = [] {
        return BackupError(ErrorKind::BackupNotSaved,
            QCoreApplication::translate("Backup", "The export was closed before it finished.").toStdString());
    };

    // notes.json is written to a file beside the archive a window of notes at
    // a time, and the archive reads it from there: neither the notes nor
    // their text are ever all in memory, whatever the store holds.
    const QString notesFile = temporary + QStringLiteral(".notes.part");
    auto dropNotesFile = qScopeGuard([notesFile] { QFile::remove(notesFile); });
    auto attachments = std::make_shared<QStringList>();
    {
        auto out = std::make_shared<QFile>(notesFile);
        if (!out->open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw BackupError(ErrorKind::BackupNotSaved,
                QCoreApplication::translate("Backup", "%1 cannot be written.").arg(notesFile).toStdString());
        std::optional<QPair<qint64, qint64>> after;
        bool first = true;
        for (;;) {
            auto reading = m_database->readEveryNote(after, kNotesPerWindow);
            const QList<Note> window = co_await reading;
            if (!self || !m_database)
                throw closed();
            if (window.isEmpty())
                break;
            after = qMakePair(window.last().createdAtMs / 1000, window.last().id);
            auto appending = QtConcurrent::run([out, window, attachments, opening = first]() {
                QByteArray bytes(opening ? "[" : "");
                for (qsizetype i = 0; i < window.size(); ++i) {
                    if (!opening || i > 0)
                        bytes.append(',');
                    bytes.append(compact(window.at(i).toJson()));
                    if (window.at(i).attachmentPath)
                        attachments->append(*window.at(i).attachmentPath);
                }
                return out->write(bytes) == bytes.size();
            });
            const bool appended = co_await appending;
            if (!appended)
                throw BackupError(ErrorKind::BackupNotSaved,
                    QCoreApplication::translate("Backup", "%1 cannot be written.").arg(notesFile).toStdString());
            if (!self)
                throw closed();
            first = false;
        }
        if (out->write(first ? "[]" : "]") < 0 || !out->flush())
            throw BackupError(ErrorKind::BackupNotSaved,
                QCoreApplication::translate("Backup", "%1 cannot be written.").arg(notesFile).toStdString());
    }
    auto readingStacks = m_database->getAllStacks();
    QList<NoteStack> stacks = co_await readingStacks;
    if (!self)
        throw closed();

    // Called on a worker thread; heard on the UI thread.
    const ArchiveProgress progress = [report = progressOnEmitterThread(self)](double fraction) {
        report(fraction);
        return true;
    };

    auto writing = QtConcurrent::run([notesFile, attachments, stacks = std::move(stacks), appVersion, exportTime,
                                         temporary, progress]() -> std::exception_ptr {
        try {
            json manifest;
            manifest["appVersion"] = appVersion.toStdString();
            manifest["schemaVersion"] = backup_format::schemaVersion;
            manifest["exportDate"] = exportDateText(exportTime).toStdString();

            QByteArray stackList("[");
            for (const NoteStack &stack : stacks) {
                if (stackList.size() > 1)
                    stackList.append(',');
                stackList.append(compact(stack.toJson()));
            }
            stackList.append(']');

            const auto local = QDateTime::fromMSecsSinceEpoch(
                std::chrono::duration_cast<std::chrono::milliseconds>(exportTime.time_since_epoch()).count(),
                Qt::LocalTime);
            ArchiveWriter writer(temporary, local);
            writer.addBytes(backup_format::manifestEntry, QByteArray::fromStdString(compact(manifest)),
                ArchiveWriter::Level::Default);
            writer.addFile(backup_format::notesEntry, notesFile, ArchiveWriter::Level::Default);
            writer.addBytes(backup_format::stacksEntry, stackList, ArchiveWriter::Level::Default);
            for (const QString &path : *attachments) {
                const QFileInfo file(path);
                // A file that is gone is left out; the note still names it.
                if (!file.isFile())
                    continue;
                writer.addFile(backup_format::attachmentsFolder + file.fileName(), file.absoluteFilePath(),
                    levelFor(file.fileName()));
            }
            writer.close(progress);
            return {};
        } catch (...) {
            return std::current_exception();
        }
    });
    const std::exception_ptr failure = co_await writing;
    if (failure)
        std::rethrow_exception(failure);

    co_return temporary;
}

// Parameters are taken by value because they must outlive the caller's own strings across the
// await.
QCoro::Task<> BackupExporter::place(QString archive, QString destination)
{
    auto copying = QtConcurrent::run([archive, destination] { return placeArchive(archive, destination); });
    const QString failure = co_await copying;
    if (!failure.isEmpty())
        throw BackupError(ErrorKind::BackupNotSaved, failure.toStdString());
}

} // namespace quillery
