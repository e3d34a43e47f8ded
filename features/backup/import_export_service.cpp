// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/backup/import_export_service.h"

#include "data/local/app_database.h"
#include "features/notes/model/attachment_storage.h"
#include "platform/file_selector.h"
#include "platform/package_info.h"
#include "platform/service_registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <fcntl.h>
#include <sys/sendfile.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <optional>
#include <unordered_map>

namespace quillery {

namespace {

using json = nlohmann::ordered_json;

const QString kManifest = QStringLiteral("manifest.json");
const QString kNotes = QStringLiteral("notes.json");
const QString kStacks = QStringLiteral("stacks.json");
const QString kAttachments = QStringLiteral("attachments/");
constexpr int kSchemaVersion = 4;
// A manifest is a few lines; the note and stack lists of a huge store stay
// far below this.
constexpr qint64 kManifestLimit = 1024 * 1024;
constexpr qint64 kListLimit = 1024LL * 1024 * 1024;
constexpr size_t kParallelExtractions = 2;

[[noreturn]] void invalid(const QString &text)
{
    throw BackupError(ErrorKind::BackupInvalid, text.toStdString());
}

std::string compact(const json &value)
{
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Formats already-compressed files fastest: deflating them again gains nothing.
ArchiveWriter::Level levelFor(const QString &fileName)
{
    static const QStringList compressed{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                        QStringLiteral("gif"), QStringLiteral("m4a"), QStringLiteral("mp4"),
                                        QStringLiteral("aac"), QStringLiteral("webp"), QStringLiteral("heic")};
    return compressed.contains(QFileInfo(fileName).suffix().toLower()) ? ArchiveWriter::Level::Fastest
                                                                        : ArchiveWriter::Level::Default;
}

QString lastComponent(const QString &path)
{
    // Either separator: the exporting machine may not have been this one.
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(slash + 1);
}

// Reads a JSON array element by element, handing each element to `take` and
// keeping none of them, so a list of 100,000 notes never exists as a tree.
template <class Record>
std::vector<Record> readList(const QByteArray &bytes, const QString &entry)
{
    std::vector<Record> records;
    bool topSeen = false;
    auto take = [&](int depth, json::parse_event_t event, json &parsed) -> bool {
        if (depth == 0 && !topSeen) {
            topSeen = true;
            if (event != json::parse_event_t::array_start)
                invalid(QStringLiteral("%1 is not a JSON array.").arg(entry));
            return true;
        }
        if (depth == 1) {
            switch (event) {
            case json::parse_event_t::object_end:
                records.push_back(Record::fromJson(parsed));
                return false;
            case json::parse_event_t::value:
            case json::parse_event_t::array_end:
                invalid(QStringLiteral("%1 holds an element that is not an object.").arg(entry));
            default:
                break;
            }
        }
        return true;
    };
    try {
        // What is left of the tree is the empty array the callback kept.
        [[maybe_unused]] const json emptied = json::parse(bytes.constBegin(), bytes.constEnd(), take);
    } catch (const json::exception &error) {
        invalid(QStringLiteral("%1 is not valid JSON: %2").arg(entry, QString::fromUtf8(error.what())));
    }
    return records;
}

qint64 availableBytes(const QString &folder)
{
    QStorageInfo storage(folder);
    storage.refresh();
    return storage.isValid() ? storage.bytesAvailable() : std::numeric_limits<qint64>::max();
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
            return QStringLiteral("Could not write %1: %2").arg(temporary, QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (!QFileInfo(target).isDir() && ::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) == 0)
        return {};

    QFile source(temporary);
    if (!source.open(QIODevice::ReadOnly))
        return QStringLiteral("Could not read %1: %2").arg(temporary, source.errorString());
    QSaveFile copy(target);
    if (!copy.open(QIODevice::WriteOnly))
        return QStringLiteral("Could not write %1: %2").arg(destination, copy.errorString());
    qint64 left = source.size();
    while (left > 0) {
        const ssize_t sent = ::sendfile(copy.handle(), source.handle(), nullptr, size_t(std::min<qint64>(left, 1 << 30)));
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0) {
            const QString reason = sent < 0 ? QString::fromLocal8Bit(std::strerror(errno)) : QStringLiteral("the file ended early");
            copy.cancelWriting();
            return QStringLiteral("Could not write %1: %2").arg(destination, reason);
        }
        left -= sent;
    }
    if (!copy.commit())
        return QStringLiteral("Could not write %1: %2").arg(destination, copy.errorString());
    source.close();
    QFile::remove(temporary);
    return {};
}

// Waits until the files' data is on disk: one flush of their filesystem for
// the whole batch, where a flush per file made the disk wait on each.
// Returns the failure, or nothing.
QString syncToDisk(const QStringList &paths)
{
    const int fd = ::open(QFile::encodeName(paths.first()).constData(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::syncfs(fd) == 0;
    const int code = errno;
    if (fd >= 0)
        ::close(fd);
    if (!synced)
        return QStringLiteral("Could not write %1: %2").arg(paths.first(), QString::fromLocal8Bit(std::strerror(code)));
    return {};
}

} // namespace

ImportExportService::ImportExportService(AppDatabase *database, Options options, QObject *parent)
    : QObject(parent)
    , m_database(database)
    , m_options(std::move(options))
{
    if (!m_options.clock)
        m_options.clock = [] { return std::chrono::system_clock::now(); };
    if (m_options.temporaryDirectory.isEmpty())
        m_options.temporaryDirectory = QDir::tempPath();
    if (m_options.batchSize < 1)
        m_options.batchSize = 1;
}

QString ImportExportService::exportDateText(std::chrono::system_clock::time_point time)
{
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(time.time_since_epoch()).count();
    const qint64 millis = micros >= 0 ? micros / 1000 : -((-micros + 999) / 1000);
    const int microPart = int(micros - millis * 1000);
    QString text = QDateTime::fromMSecsSinceEpoch(millis, Qt::LocalTime).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    if (microPart != 0)
        text += QStringLiteral("%1").arg(microPart, 3, 10, QLatin1Char('0'));
    return text;
}

QString ImportExportService::defaultFileName(std::chrono::system_clock::time_point time)
{
    QString stamp = exportDateText(time);
    stamp.replace(QLatin1Char(':'), QLatin1Char('-')).replace(QLatin1Char('.'), QLatin1Char('-'));
    return QStringLiteral("quillery_backup_") + stamp + QStringLiteral(".quillery");
}

ArchiveProgress ImportExportService::progressReporter()
{
    // Called on a worker thread; heard on the UI thread.
    QPointer<ImportExportService> self(this);
    return [self](double fraction) {
        QMetaObject::invokeMethod(
            self.data(), [self, fraction] {
                if (self)
                    Q_EMIT self->progressChanged(fraction);
            },
            Qt::QueuedConnection);
        return true;
    };
}

QCoro::Task<> ImportExportService::exportData()
{
    QPointer<ImportExportService> self(this);
    auto &registry = ServiceRegistry::instance();
    const QString appVersion = registry.get<PackageInfo>().version();
    if (!m_database)
        throw BackupError(ErrorKind::BackupNotSaved, "There is no note store to export.");

    auto readingNotes = m_database->getAllNotesDesc();
    QList<Note> notes = co_await readingNotes;
    if (!self || !m_database)
        co_return;
    auto readingStacks = m_database->getAllStacks();
    QList<NoteStack> stacks = co_await readingStacks;
    if (!self)
        co_return;

    const auto exportTime = m_options.clock();
    const QString temporary = QDir(m_options.temporaryDirectory).filePath(defaultFileName(m_options.clock()));
    const ArchiveProgress progress = progressReporter();

    auto writing = QtConcurrent::run([notes = std::move(notes), stacks = std::move(stacks), appVersion, exportTime,
                                      temporary, progress]() -> std::exception_ptr {
        try {
            json manifest;
            manifest["appVersion"] = appVersion.toStdString();
            manifest["schemaVersion"] = kSchemaVersion;
            manifest["exportDate"] = exportDateText(exportTime).toStdString();

            // Element by element: a tree of every note would take many times the text's size.
            auto listOf = [](const auto &records) {
                QByteArray bytes("[");
                bool first = true;
                for (const auto &record : records) {
                    if (!first)
                        bytes.append(',');
                    first = false;
                    bytes.append(compact(record.toJson()));
                }
                bytes.append(']');
                return bytes;
            };

            const auto local = QDateTime::fromMSecsSinceEpoch(
                std::chrono::duration_cast<std::chrono::milliseconds>(exportTime.time_since_epoch()).count(), Qt::LocalTime);
            ArchiveWriter writer(temporary, local);
            writer.addBytes(kManifest, QByteArray::fromStdString(compact(manifest)), ArchiveWriter::Level::Default);
            writer.addBytes(kNotes, listOf(notes), ArchiveWriter::Level::Default);
            writer.addBytes(kStacks, listOf(stacks), ArchiveWriter::Level::Default);
            for (const Note &note : notes) {
                if (!note.attachmentPath)
                    continue;
                const QFileInfo file(*note.attachmentPath);
                // A file that is gone is left out; the note still names it.
                if (!file.isFile())
                    continue;
                writer.addFile(kAttachments + file.fileName(), file.absoluteFilePath(), levelFor(file.fileName()));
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

    auto asking = registry.get<FileSelector>().saveFile(QStringLiteral("Save Quillery Backup"), QFileInfo(temporary).fileName(),
                                                        {QStringLiteral("quillery")});
    const std::optional<QString> chosen = co_await asking;
    if (!chosen) {
        QFile::remove(temporary);
        throw BackupError(ErrorKind::BackupNotSaved, "Save cancelled.");
    }

    auto copying = QtConcurrent::run([temporary, destination = *chosen] { return placeArchive(temporary, destination); });
    const QString copyFailure = co_await copying;
    if (!copyFailure.isEmpty())
        throw BackupError(ErrorKind::BackupNotSaved, copyFailure.toStdString());
}

QCoro::Task<QString> ImportExportService::importData()
{
    QPointer<ImportExportService> self(this);
    auto asking = ServiceRegistry::instance().get<FileSelector>().openFile(QString(), {});
    const std::optional<QString> chosen = co_await asking;
    if (!chosen)
        co_return QStringLiteral("Import cancelled.");
    if (!self || !m_database)
        co_return QString();
    QPointer<AppDatabase> database = m_database;
    const ArchiveProgress progress = progressReporter();

    // Opened, checked and read on a worker: a large archive's directory and
    // JSON take their time.
    struct Lists {
        std::shared_ptr<ArchiveReader> reader;
        std::vector<NoteStack> stacks;
        std::optional<std::vector<Note>> notes;
        qint64 totalBytes = 0;
        std::exception_ptr failure;
        std::exception_ptr notesFailure;
    };
    auto opening = QtConcurrent::run([path = *chosen]() {
        Lists lists;
        try {
            lists.reader = std::make_shared<ArchiveReader>(path);
            const ArchiveReader &reader = *lists.reader;
            if (!reader.contains(kManifest))
                invalid(QStringLiteral("Invalid backup: manifest.json missing."));
            const QByteArray manifestBytes = reader.read(kManifest, kManifestLimit);
            json manifest;
            try {
                manifest = json::parse(manifestBytes.constBegin(), manifestBytes.constEnd());
            } catch (const json::exception &error) {
                invalid(QStringLiteral("manifest.json is not valid JSON: %1").arg(QString::fromUtf8(error.what())));
            }
            if (!manifest.is_object() || !manifest.contains("schemaVersion") || !manifest["schemaVersion"].is_number())
                invalid(QStringLiteral("Invalid backup: manifest.json has no numeric schemaVersion."));
            if (manifest["schemaVersion"].get<double>() > kSchemaVersion)
                invalid(QStringLiteral("Backup file is from a newer version of the app and cannot be imported."));
            if (!reader.contains(kStacks))
                invalid(QStringLiteral("Invalid backup: stacks.json missing."));
            lists.stacks = readList<NoteStack>(reader.read(kStacks, kListLimit), kStacks);
            lists.totalBytes = reader.declaredSize(kManifest) + reader.declaredSize(kStacks);
            // The notes' failures come after the stacks are written.
            try {
                if (!reader.contains(kNotes))
                    invalid(QStringLiteral("Invalid backup: notes.json missing."));
                lists.totalBytes += reader.declaredSize(kNotes);
                lists.notes = readList<Note>(reader.read(kNotes, kListLimit), kNotes);
                QSet<QString> counted;
                for (const Note &note : *lists.notes) {
                    if (!note.attachmentPath)
                        continue;
                    const QString entry = kAttachments + lastComponent(*note.attachmentPath);
                    if (!counted.contains(entry) && reader.contains(entry)) {
                        counted.insert(entry);
                        lists.totalBytes += std::max<qint64>(0, reader.declaredSize(entry));
                    }
                }
            } catch (...) {
                lists.notesFailure = std::current_exception();
            }
        } catch (...) {
            lists.failure = std::current_exception();
        }
        return lists;
    });
    Lists lists = co_await opening;
    if (lists.failure)
        std::rethrow_exception(lists.failure);
    if (!self || !database)
        co_return QString();

    const qsizetype stackCount = qsizetype(lists.stacks.size());
    const int batch = m_options.batchSize;
    const qint64 reserved = m_options.reservedBytes;
    qint64 doneBytes = lists.totalBytes > 0 ? lists.reader->declaredSize(kManifest) + lists.reader->declaredSize(kStacks) : 0;
    auto report = [&] {
        if (lists.totalBytes > 0)
            progress(std::min(1.0, double(doneBytes) / double(lists.totalBytes)));
    };
    report();

    // Stacks: only the name; the store gives the id and the time of the insert.
    std::unordered_map<qint64, qint64> stackIds;
    for (qsizetype start = 0; start < stackCount; start += batch) {
        QList<StacksCompanion> rows;
        const qsizetype end = std::min(stackCount, start + batch);
        for (qsizetype i = start; i < end; ++i)
            rows.append(StacksCompanion::insert(lists.stacks[size_t(i)].name));
        auto inserting = database->insertStacks(rows);
        const QList<qint64> ids = co_await inserting;
        if (!database)
            co_return QString();
        for (qsizetype i = start; i < end; ++i)
            stackIds[lists.stacks[size_t(i)].id] = ids.at(i - start);
    }

    if (lists.notesFailure)
        std::rethrow_exception(lists.notesFailure);
    const std::vector<Note> &notes = *lists.notes;
    const qsizetype noteCount = qsizetype(notes.size());
    const std::shared_ptr<ArchiveReader> reader = lists.reader;

    std::unordered_map<qint64, qint64> noteIds;
    for (qsizetype start = 0; start < noteCount; start += batch) {
        const qsizetype end = std::min(noteCount, start + batch);
        // Two attachments are read at a time, the next one while the last is
        // finished, so a large backup keeps the disk and a second core busy.
        struct Extraction {
            qsizetype index;
            bool image;
            QString target;
            qint64 size;
            QFuture<std::exception_ptr> done;
        };
        std::deque<Extraction> running;
        std::vector<std::optional<QString>> paths(size_t(end - start));
        QStringList written;
        std::exception_ptr failure;
        qsizetype next = start;
        while ((!failure && next < end) || !running.empty()) {
            if (!failure && next < end && running.size() < kParallelExtractions) {
                const qsizetype i = next++;
                const Note &note = notes[size_t(i)];
                if (!note.attachmentPath)
                    continue;
                const QString entry = kAttachments + lastComponent(*note.attachmentPath);
                if (!reader->contains(entry))
                    continue;
                try {
                    const QString type = note.attachmentType.value_or(QString());
                    if (type != QStringLiteral("image") && type != QStringLiteral("audio"))
                        throw BackupError(ErrorKind::BackupInvalid, "Unknown attachment type during import");
                    const bool image = type == QStringLiteral("image");
                    const qint64 size = reader->declaredSize(entry);
                    const QString folder = AttachmentStorage::ensureSubDir(image ? QStringLiteral("images") : QStringLiteral("audio"));
                    qint64 room = availableBytes(folder) - reserved;
                    for (const Extraction &other : running)
                        room -= other.size;
                    if (size < 0 || size > room)
                        throw BackupError(ErrorKind::AttachmentNotStored, "There is not enough free disk space to import this backup.");
                    // Under a new name of the store's own: the entry's name is never a path.
                    QString target;
                    if (image) {
                        target = QDir(folder).filePath(AttachmentStorage::uniqueName(QStringLiteral("import_"), QStringLiteral(".jpg")));
                    } else {
                        auto naming = AttachmentStorage::createAudioFilePath();
                        target = co_await naming;
                    }
                    auto extracting = QtConcurrent::run([reader, entry, target, room]() -> std::exception_ptr {
                        try {
                            reader->extract(entry, target, room);
                            return {};
                        } catch (...) {
                            QFile::remove(target);
                            return std::current_exception();
                        }
                    });
                    running.push_back(Extraction{i, image, target, size, extracting});
                } catch (...) {
                    failure = std::current_exception();
                }
                continue;
            }
            Extraction oldest = std::move(running.front());
            running.pop_front();
            const std::exception_ptr failed = co_await oldest.done;
            if (failure || failed) {
                // Whatever else was under way is finished and thrown away.
                if (!failed)
                    QFile::remove(oldest.target);
                if (!failure)
                    failure = failed;
                continue;
            }
            try {
                QString path = oldest.target;
                if (oldest.image) {
                    // Stored the way every picture is, as image data without a name: a ".jpg".
                    auto saving = AttachmentStorage::saveImage(PickedFile::takeOver(oldest.target));
                    path = co_await saving;
                }
                paths[size_t(oldest.index - start)] = path;
                written.append(path);
                doneBytes += oldest.size;
                report();
            } catch (...) {
                QFile::remove(oldest.target);
                failure = std::current_exception();
            }
        }
        if (failure) {
            // The batch's notes are not stored, so neither are its files.
            for (const QString &path : std::as_const(written))
                QFile::remove(path);
            std::rethrow_exception(failure);
        }
        QList<NotesCompanion> rows;
        for (qsizetype i = start; i < end; ++i) {
            const Note &note = notes[size_t(i)];
            const std::optional<QString> &newPath = paths[size_t(i - start)];
            std::optional<qint64> stackId;
            if (note.stackId) {
                if (const auto found = stackIds.find(*note.stackId); found != stackIds.end())
                    stackId = found->second;
            }
            rows.append(NotesCompanion::insert(note.content, Value<QDateTime>(note.createdAt()),
                                               newPath ? Value<QString>(*note.attachmentType) : Value<QString>(std::nullopt),
                                               newPath ? Value<QString>(*newPath) : Value<QString>(std::nullopt),
                                               Value<qint64>(note.attachmentDurationMs), stackId ? Value<qint64>(*stackId) : Value<qint64>(std::nullopt)));
        }
        if (!written.isEmpty()) {
            // The batch's files reach the disk before the notes that name them.
            auto flushing = QtConcurrent::run([written] { return syncToDisk(written); });
            const QString flushFailure = co_await flushing;
            if (!flushFailure.isEmpty()) {
                for (const QString &path : std::as_const(written))
                    QFile::remove(path);
                throw BackupError(ErrorKind::AttachmentNotStored, flushFailure.toStdString());
            }
        }
        if (!database)
            co_return QString();
        auto inserting = database->insertNotes(rows);
        const QList<qint64> ids = co_await inserting;
        if (!database)
            co_return QString();
        for (qsizetype i = start; i < end; ++i)
            noteIds[notes[size_t(i)].id] = ids.at(i - start);
    }

    // Replies point at their parents once every note has its new id.
    QList<QPair<qint64, qint64>> links;
    for (const Note &note : notes) {
        if (!note.replyToId)
            continue;
        const auto self = noteIds.find(note.id);
        const auto parent = noteIds.find(*note.replyToId);
        if (self != noteIds.end() && parent != noteIds.end())
            links.append({self->second, parent->second});
    }
    for (qsizetype start = 0; start < links.size(); start += batch) {
        auto linking = database->setReplyTargets(links.mid(start, batch));
        co_await linking;
        if (!database)
            co_return QString();
    }
    progress(1.0);
    co_return QStringLiteral("Successfully imported %1 stacks and %2 notes.").arg(stackCount).arg(noteCount);
}

} // namespace quillery
