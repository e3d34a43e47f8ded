// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/backup/backup_importer.h"

#include "features/backup/backup_format.h"
#include "data/local/app_database.h"
#include "data/local/note.h"
#include "data/local/note_stack.h"
#include "data/local/partial_stack.h"
#include "data/local/json_format_error.h"
#include "data/local/record_json.h"
#include "features/backup/archive_reader.h"
#include "features/backup/backup_error.h"
#include "features/backup/import_staging.h"
#include "features/backup/import_writer.h"
#include "features/backup/json_array_reader.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QStorageInfo>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <deque>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>

namespace quillery {

namespace {

using json = nlohmann::ordered_json;

constexpr qint64 kManifestLimit = 1024 * 1024;
constexpr qint64 kAnySize = std::numeric_limits<qint64>::max();
constexpr size_t kParallelExtractions = 2;

// The user stopped the import; not a failure.
struct Cancelled { };

[[noreturn]] void invalidBackup(const QString &text)
{
    throw BackupError(ErrorKind::BackupInvalid, text.toStdString());
}

QString lastComponent(const QString &path)
{
    // Either separator: the exporting machine may not have been this one.
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    // With no separator both searches give -1, so mid(0) returns the whole text.
    return path.mid(slash + 1);
}

// Uses powers of 1000 with one decimal, so 1500000 bytes read as 1.5 MB in an English locale.
QString sizeText(qint64 bytes)
{
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat);
}

qint64 availableBytes(const QString &folder)
{
    // When the volume cannot be determined the largest value is returned, so the space check in
    // run lets the import go on instead of refusing it for want of an answer.
    QStorageInfo storage(folder);
    storage.refresh();
    return storage.isValid() ? storage.bytesAvailable() : std::numeric_limits<qint64>::max();
}

// A note of the backup as the import needs it: the fields of the record's
// JSON form, checked as Note::fromJson checks them, with the text left in
// UTF-8 and the time as milliseconds (a local date-time per note would cost
// more than reading the note).
struct NoteFields {
    // Ids here are the backup's own, not the store's. This one becomes the row's order and the key
    // by which replies find their parent.
    qint64 id = 0;
    std::string content;
    qint64 createdAtMs = 0;
    std::optional<QString> attachmentType;
    std::optional<QString> attachmentPath;
    std::optional<qint64> attachmentDurationMs;
    // Both ids are resolved to row indices in readNotes; one that matches nothing is dropped and
    // the note is still imported.
    std::optional<qint64> stackId;
    std::optional<qint64> replyToId;
};

NoteFields readNoteFields(json &element)
{
    using namespace recordjson;
    requireObject(element);
    NoteFields note;
    note.id = readInteger(requiredKey(element, "id"), "id");
    json &content = element["content"];
    if (content.is_null())
        throw JsonFormatError("The key \"content\" is required.");
    if (!content.is_string())
        throw JsonFormatError("The value of \"content\" must be a string.");
    note.content = std::move(content.get_ref<std::string &>());
    const json &created = requiredKey(element, "createdAt");
    note.createdAtMs
        = created.is_number_integer() ? created.get<qint64>() : readDateTime(element, "createdAt").toMSecsSinceEpoch();
    note.attachmentType = optionalText(element, "attachmentType");
    note.attachmentPath = optionalText(element, "attachmentPath");
    note.attachmentDurationMs = optionalInteger(element, "attachmentDurationMs");
    note.stackId = optionalInteger(element, "stackId");
    note.replyToId = optionalInteger(element, "replyToId");
    return note;
}

// UTF-16 code units of a UTF-8 text: one per character, two beyond the BMP.
qint64 utf16Length(const std::string &utf8)
{
    // Counts lead bytes and skips continuation bytes (10xxxxxx). A lead byte of 0xF0 or more
    // starts a four-byte sequence, which is a surrogate pair in UTF-16: "é" (C3 A9) adds 1, an
    // emoji (F0 9F ...) adds 2. This gives the length without converting the text.
    qint64 units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80)
            units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

// Plain division rounds towards zero, which would move times before 1970 forward. 1500 gives 1,
// and -1500 gives -((1500 + 999) / 1000) = -2.
qint64 floorSeconds(qint64 milliseconds)
{
    return milliseconds >= 0 ? milliseconds / 1000 : -((-milliseconds + 999) / 1000);
}

// The element's position in words, for messages: "the 3rd note".
QString nth(size_t index, const char *what)
{
    const size_t n = index + 1;
    const char *suffix = (n % 100 >= 11 && n % 100 <= 13) ? "th"
        : n % 10 == 1                                     ? "st"
        : n % 10 == 2                                     ? "nd"
        : n % 10 == 3                                     ? "rd"
                                                          : "th";
    return QStringLiteral("the %1%2 %3").arg(n).arg(QLatin1String(suffix), QLatin1String(what));
}

} // namespace

struct BackupImporter::Plan {
    std::shared_ptr<ArchiveReader> reader;
    std::shared_ptr<ImportRows> rows = std::make_shared<ImportRows>();
    // The entry each of the import's files comes from.
    std::vector<QString> fileEntries;
    std::vector<bool> fileIsImage;
    qint64 stacksBytes = 0;
    qint64 notesBytes = 0;
    qint64 fileBytes = 0;
    size_t stackCount = 0;
    qsizetype shortenedStackNames = 0;
    size_t noteCount = 0;
};

namespace {

class Planner {
public:
    Planner(const QString &path, const BackupImportLimits &limits, const std::atomic<bool> &stop)
        : m_path(path)
        , m_limits(limits)
        , m_stop(stop)
    {
    }

    void run(BackupImporter::Plan &plan)
    {
        plan.reader = std::make_shared<ArchiveReader>(m_path);
        const ArchiveReader &reader = *plan.reader;
        readManifest(reader);
        if (!reader.contains(backup_format::stacksEntry))
            invalidBackup(QCoreApplication::translate("Backup", "Invalid backup: stacks.json missing."));
        if (!reader.contains(backup_format::notesEntry))
            invalidBackup(QCoreApplication::translate("Backup", "Invalid backup: notes.json missing."));
        plan.stacksBytes = checkedEntry(reader, backup_format::stacksEntry).size;
        plan.notesBytes = checkedEntry(reader, backup_format::notesEntry).size;
        readStacks(reader, plan);
        readNotes(reader, plan);
    }

private:
    // Called once per array element, so a stop takes effect at the next stack or note. Cancelled
    // does not derive from std::exception, so the handlers that report damage cannot take it for a
    // broken record.
    void stopIfAsked() const
    {
        if (m_stop.load())
            throw Cancelled{};
    }

    // The entry, when it can be read at all and is no decompression bomb.
    ArchiveEntry checkedEntry(const ArchiveReader &reader, const QString &name) const
    {
        const ArchiveEntry entry = *reader.find(name);
        if (const auto reason = ArchiveReader::unreadableReason(entry))
            invalidBackup(*reason);
        if (entry.size > m_limits.ratioFloorBytes
            && entry.size / std::max<qint64>(1, entry.compressedSize) >= m_limits.maxRatio) {
            invalidBackup(QCoreApplication::translate("Backup",
                "The backup's entry %1 unpacks to more than %2 times its packed size (%3); "
                "Quillery refuses it as unsafe.")
                              .arg(name, QLocale().toString(m_limits.maxRatio), sizeText(entry.size)));
        }
        return entry;
    }

    void readManifest(const ArchiveReader &reader) const
    {
        if (!reader.contains(backup_format::manifestEntry))
            invalidBackup(QCoreApplication::translate("Backup", "Invalid backup: manifest.json missing."));
        checkedEntry(reader, backup_format::manifestEntry);
        const QByteArray bytes = reader.read(backup_format::manifestEntry, kManifestLimit);
        json manifest;
        try {
            manifest = json::parse(bytes.constBegin(), bytes.constEnd());
        } catch (const json::exception &) {
            invalidBackup(
                QCoreApplication::translate("Backup", "The backup is damaged: manifest.json is not valid JSON."));
        }
        if (!manifest.is_object() || !manifest.contains("schemaVersion") || !manifest["schemaVersion"].is_number())
            invalidBackup(
                QCoreApplication::translate("Backup", "Invalid backup: manifest.json has no numeric schemaVersion."));
        if (manifest["schemaVersion"].get<double>() > backup_format::schemaVersion)
            invalidBackup(QCoreApplication::translate(
                "Backup", "Backup file is from a newer version of the app and cannot be imported."));
    }

    void readStacks(const ArchiveReader &reader, BackupImporter::Plan &plan)
    {
        const auto stream = reader.open(backup_format::stacksEntry, kAnySize);
        size_t index = 0;
        JsonArrayReader(*stream, backup_format::stacksEntry).forEach([&](json &element, const QSet<std::string> &cut) {
            stopIfAsked();
            NoteStack stack;
            try {
                stack = NoteStack::fromJson(element);
            } catch (const std::exception &error) {
                invalidBackup(
                    QCoreApplication::translate("Backup", "The backup is damaged: %1 in stacks.json cannot be read: %2")
                        .arg(nth(index, "stack"), QString::fromUtf8(error.what())));
            }
            // A name longer than a stack's (another version's, or edited by
            // hand) is shortened, not a reason to refuse the whole backup.
            if (cut.isEmpty() && stack.name.trimmed().size() > PartialStack::maxNameLength) {
                stack.name = PartialStack::fittedName(stack.name);
                ++plan.shortenedStackNames;
            }
            try {
                if (!cut.isEmpty())
                    throw std::runtime_error("too long");
                PartialStack::insert(stack.name).validate(true);
            } catch (const std::exception &) {
                invalidBackup(QCoreApplication::translate("Backup",
                    "The backup's stack named \"%1\" cannot be imported: stack names must have 1 to 80 characters.")
                                  .arg(stack.name.left(80)));
            }
            // The first stack of an id is the one its notes go to.
            m_stackIndex.emplace(stack.id, qint32(plan.rows->stacks.size()));
            plan.rows->stacks.push_back(stack.name);
            ++index;
        });
        plan.stackCount = index;
    }

    void readNotes(const ArchiveReader &reader, BackupImporter::Plan &plan)
    {
        ImportRows &rows = *plan.rows;
        std::vector<qint64> replyToIds;
        std::vector<std::pair<qint64, qint32>> byOldId;
        const auto stream = reader.open(backup_format::notesEntry, kAnySize);
        JsonArrayReader(*stream, backup_format::notesEntry).forEach([&](json &element, const QSet<std::string> &cut) {
            stopIfAsked();
            const size_t index = rows.notes.size();
            NoteFields note;
            try {
                note = readNoteFields(element);
            } catch (const std::exception &error) {
                invalidBackup(
                    QCoreApplication::translate("Backup", "The backup is damaged: %1 in notes.json cannot be read: %2")
                        .arg(nth(index, "note"), QString::fromUtf8(error.what())));
            }
            if (cut.contains("content") || utf16Length(note.content) > m_limits.maxNoteLength) {
                invalidBackup(QCoreApplication::translate("Backup", "The backup's note from %1 is too long to import.")
                                  .arg(QLocale().toString(QDateTime::fromMSecsSinceEpoch(note.createdAtMs),
                                      QStringLiteral("d MMMM yyyy, HH:mm"))));
            }
            if (!cut.isEmpty())
                invalidBackup(QCoreApplication::translate(
                    "Backup", "The backup is damaged: %1 in notes.json holds a value too long to import.")
                                  .arg(nth(index, "note")));

            ImportedNote planned;
            planned.createdAtSeconds = floorSeconds(note.createdAtMs);
            planned.order = note.id;
            planned.durationMs = note.attachmentDurationMs;
            if (note.stackId) {
                const auto found = m_stackIndex.find(*note.stackId);
                if (found != m_stackIndex.end())
                    planned.stack = found->second;
            }
            if (note.attachmentPath)
                planFile(reader, plan, note, planned);
            byOldId.emplace_back(note.id, qint32(index));
            replyToIds.push_back(note.replyToId.value_or(std::numeric_limits<qint64>::min()));
            rows.notes.push_back(planned);
            // The texts are kept while they fit in memory; a larger backup
            // reads them again while its rows are written.
            if (m_keepTexts) {
                m_keptBytes += qint64(note.content.size());
                if (m_keptBytes > m_limits.keptTextBytes) {
                    m_keepTexts = false;
                    std::vector<std::string>().swap(rows.texts);
                } else {
                    rows.texts.push_back(std::move(note.content));
                }
            }
        });
        plan.noteCount = rows.notes.size();

        // Replies point at their parents by the backup's ids; the first note
        // of an id is the one meant.
        std::stable_sort(
            byOldId.begin(), byOldId.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        for (size_t i = 0; i < rows.notes.size(); ++i) {
            const qint64 parent = replyToIds[i];
            if (parent == std::numeric_limits<qint64>::min())
                continue;
            const auto found = std::lower_bound(
                byOldId.begin(), byOldId.end(), parent, [](const auto &entry, qint64 id) { return entry.first < id; });
            if (found != byOldId.end() && found->first == parent && size_t(found->second) != i)
                rows.notes[i].replyTo = found->second;
        }
    }

    void planFile(
        const ArchiveReader &reader, BackupImporter::Plan &plan, const NoteFields &note, ImportedNote &planned)
    {
        // The entry is found by the file name alone; the name is never a path here.
        const QString name = backup_format::attachmentsFolder + lastComponent(*note.attachmentPath);
        if (!reader.contains(name))
            return;
        const QString type = note.attachmentType.value_or(QString());
        if (type != QStringLiteral("image") && type != QStringLiteral("audio"))
            invalidBackup(QCoreApplication::translate("Backup", "Unknown attachment type during import"));
        const bool image = type == QStringLiteral("image");
        const ArchiveEntry entry = checkedEntry(reader, name);
        const qint64 limit = image ? m_limits.maxPhotoBytes : m_limits.maxVoiceNoteBytes;
        if (entry.size > limit) {
            invalidBackup(QCoreApplication::translate(
                "Backup", "The backup's %1 %2 is too large to import (%3; the largest Quillery takes is %4).")
                              .arg(image ? QCoreApplication::translate("Backup", "photo")
                                         : QCoreApplication::translate("Backup", "voice note"),
                                  name, sizeText(entry.size), sizeText(limit)));
        }
        planned.file = qint32(plan.fileEntries.size());
        planned.image = image;
        plan.fileEntries.push_back(name);
        plan.fileIsImage.push_back(image);
        plan.fileBytes += entry.size;
    }

    // These references must outlive the planner. In run they point at the planning task's own
    // captures, which last as long as the task.
    const QString &m_path;
    const BackupImportLimits &m_limits;
    const std::atomic<bool> &m_stop;
    // From a stack's id in the backup to its row in ImportRows::stacks.
    std::unordered_map<qint64, qint32> m_stackIndex;
    bool m_keepTexts = true;
    qint64 m_keptBytes = 0;
};

} // namespace

BackupImporter::BackupImporter(
    AppDatabase *database, QString attachmentsRoot, BackupImportLimits limits, QObject *parent)
    : QObject(parent)
    , m_database(database)
    , m_attachmentsRoot(std::move(attachmentsRoot))
    , m_limits(limits)
{
}

// Running tasks and the suspended coroutine hold their own share of the flag, so it can still be
// read after the importer is gone.
BackupImporter::~BackupImporter()
{
    // Work still under way on other threads stops at its next step.
    m_stop->store(true);
}

// A total of 0 emits nothing, which avoids dividing by zero for an empty import.
void BackupImporter::report(qint64 doneBytes, qint64 totalBytes)
{
    if (totalBytes > 0)
        Q_EMIT progressChanged(std::clamp(double(doneBytes) / double(totalBytes), 0.0, 1.0));
}

QCoro::Task<ImportResult> BackupImporter::run(QString archivePath)
{
    QPointer<BackupImporter> self(this);
    const std::shared_ptr<std::atomic<bool>> stop = m_stop;
    const BackupImportLimits limits = m_limits;
    const ImportResult cancelled = ImportResult::wasCancelled();

    // 1. Check the whole archive and plan every row before anything is written.
    auto planning
        = QtConcurrent::run([archivePath, limits, stop]() -> std::pair<std::shared_ptr<Plan>, std::exception_ptr> {
              auto plan = std::make_shared<Plan>();
              try {
                  Planner(archivePath, limits, *stop).run(*plan);
                  return {plan, nullptr};
              } catch (...) {
                  return {nullptr, std::current_exception()};
              }
          });
    auto [plan, failure] = co_await planning;
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const Cancelled &) {
            co_return cancelled;
        }
    }
    if (!self || !m_database)
        co_return cancelled;
    const qint64 total = plan->stacksBytes + 2 * plan->notesBytes + plan->fileBytes;
    qint64 done = plan->stacksBytes + plan->notesBytes;
    report(done, total);

    if (plan->fileBytes + plan->notesBytes > availableBytes(m_attachmentsRoot) - limits.reservedBytes)
        throw BackupError(ErrorKind::AttachmentNotStored,
            QCoreApplication::translate("Backup", "There is not enough free disk space to import this backup.")
                .toStdString());

    // 2. Photos and voice notes into the staging folder, two at a time, so a
    // large backup keeps the disk and a second core busy.
    auto staging = std::make_shared<ImportStaging>(m_attachmentsRoot);
    const std::shared_ptr<ArchiveReader> reader = plan->reader;
    ImportRows &rows = *plan->rows;
    rows.files.reserve(plan->fileEntries.size());
    for (size_t i = 0; i < plan->fileEntries.size(); ++i) {
        rows.files.push_back(plan->fileIsImage[i]
                ? staging->newFile(QStringLiteral("images"), QStringLiteral("img_"), QStringLiteral(".jpg"))
                : staging->newFile(QStringLiteral("audio"), QStringLiteral("audio_"), QStringLiteral(".m4a")));
    }
    std::deque<std::pair<QFuture<std::exception_ptr>, qint64>> running;
    std::exception_ptr extractionFailure;
    for (size_t next = 0; next < rows.files.size() || !running.empty();) {
        if (!extractionFailure && next < rows.files.size() && running.size() < kParallelExtractions) {
            const QString entry = plan->fileEntries[next];
            const QString target = rows.files[next].staged;
            const qint64 size = reader->find(entry)->size;
            running.emplace_back(QtConcurrent::run([reader, entry, target, stop]() -> std::exception_ptr {
                try {
                    reader->extract(entry, target, kAnySize, stop.get());
                    return {};
                } catch (...) {
                    return std::current_exception();
                }
            }),
                size);
            ++next;
            continue;
        }
        if (running.empty())
            break;
        auto oldest = running.front();
        running.pop_front();
        const std::exception_ptr failed = co_await oldest.first;
        if (failed && !extractionFailure)
            extractionFailure = failed;
        done += oldest.second;
        if (self)
            report(done, total);
    }
    if (stop->load())
        co_return cancelled;
    if (extractionFailure)
        std::rethrow_exception(extractionFailure);
    if (!self || !m_database)
        co_return cancelled;
    auto flushing = QtConcurrent::run([files = rows.files] { return ImportStaging::flush(files); });
    const QString flushFailure = co_await flushing;
    if (!flushFailure.isEmpty())
        throw BackupError(ErrorKind::AttachmentNotStored, flushFailure.toStdString());
    if (!self || !m_database || stop->load())
        co_return cancelled;

    // 3. Every row in one transaction; the texts are read again on the way,
    // so they are never all in memory at once.
    const qint64 maxNoteLength = limits.maxNoteLength;
    ImportTexts texts = [reader, maxNoteLength](const std::function<void(size_t, std::string_view)> &take) {
        const auto stream = reader->open(backup_format::notesEntry, kAnySize);
        size_t index = 0;
        JsonArrayReader(*stream, backup_format::notesEntry).forEach([&](json &element, const QSet<std::string> &cut) {
            const auto content = element.find("content");
            if (!cut.isEmpty() || content == element.end() || !content->is_string()
                || utf16Length(content->get_ref<const std::string &>()) > maxNoteLength)
                invalidBackup(QCoreApplication::translate(
                    "Backup", "The backup is damaged: its notes changed while they were read."));
            take(index++, content->get_ref<const std::string &>());
        });
    };
    const qint64 notesBytes = plan->notesBytes;
    const size_t noteCount = plan->noteCount;
    const qint64 before = done;
    auto progress = [self, before, notesBytes, noteCount, total](size_t written) {
        QMetaObject::invokeMethod(
            self.data(),
            [self, before, notesBytes, noteCount, total, written] {
                if (self && noteCount > 0)
                    self->report(before + qint64(double(notesBytes) * double(written) / double(noteCount)), total);
            },
            Qt::QueuedConnection);
    };
    ImportWritten written;
    try {
        auto writing = writeImport(*m_database, plan->rows, std::move(texts), stop, progress);
        written = co_await writing;
    } catch (const BackupError &) {
        if (stop->load())
            co_return cancelled;
        throw;
    }
    if (!written.unplaced.isEmpty()) {
        // The notes are stored; the next start moves their files in.
        staging->keepForNextStart();
    }
    if (self)
        report(total, total);
    co_return ImportResult{false, qsizetype(plan->stackCount), qsizetype(plan->noteCount), plan->shortenedStackNames};
}

} // namespace quillery
