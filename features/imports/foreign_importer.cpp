// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/imports/foreign_importer.h"

#include "features/backup/counted_text.h"

#include "data/local/app_database.h"
#include "data/local/partial_stack.h"
#include "features/backup/backup_error.h"
#include "features/imports/enex_reader.h"
#include "features/backup/ui_thread_progress.h"
#include "features/backup/import_staging.h"
#include "features/backup/import_writer.h"
#include "features/imports/source_tree.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <exception>

namespace quillery {

namespace {

QString counted(qsizetype count, const char *singular, const char *plural, const char *translatable)
{
    return countedText(count, QString::fromLatin1(singular), QString::fromLatin1(plural), translatable);
}

struct ForeignCancelled { };

} // namespace

QString ForeignImportResult::summary() const
{
    //: The start of the summary of an import from another app: "Imported 12 notes".
    QString text = QCoreApplication::translate("Backup", "Imported %1")
                       .arg(counted(notes, "note", "notes", QT_TRANSLATE_N_NOOP("Backup", "%Ln notes")));
    if (stacks > 0)
        //: After "Imported 12 notes": the stacks the import made.
        text += QCoreApplication::translate("Backup", " into %1")
                    .arg(counted(stacks, "new stack", "new stacks", QT_TRANSLATE_N_NOOP("Backup", "%Ln new stacks")));
    if (duplicates > 0)
        text
            += QCoreApplication::translate("Backup", "; %1 already in Quillery")
                   .arg(counted(duplicates, "note was", "notes were", QT_TRANSLATE_N_NOOP("Backup", "%Ln notes were")));
    if (skipped > 0)
        text += QCoreApplication::translate("Backup", "; skipped %1 Quillery does not keep: %2")
                    .arg(counted(skipped, "item", "items", QT_TRANSLATE_N_NOOP("Backup", "%Ln items")), skippedText);
    text += QLatin1Char('.');
    if (shortenedStackNames > 0)
        text += QLatin1Char(' ') + shortenedStackNamesText(shortenedStackNames);
    return text;
}

ForeignImporter::ForeignImporter(AppDatabase *database, QString attachmentsRoot, ForeignLimits limits,
    BackupImportLimits fileLimits, QObject *parent)
    : QObject(parent)
    , m_database(database)
    , m_attachmentsRoot(std::move(attachmentsRoot))
    , m_limits(limits)
    , m_fileLimits(fileLimits)
{
}

ForeignImporter::~ForeignImporter()
{
    m_stop->store(true);
}

QCoro::Task<ForeignExport> ForeignImporter::inspect(QString path, ForeignLimits limits)
{
    auto reading = QtConcurrent::run([path, limits]() -> std::pair<ForeignExport, std::exception_ptr> {
        try {
            // A picked file that is an export on its own is read without
            // listing the folder it is in, which may be the whole home folder.
            if (const std::unique_ptr<SourceTree> alone = SourceTree::openAlone(path)) {
                if (std::optional<ForeignExport> read = readExportFileAlone(*alone, limits)) {
                    read->readAlone = true;
                    return {std::move(*read), nullptr};
                }
            }
            const std::unique_ptr<SourceTree> tree = SourceTree::open(path);
            return {readForeignExport(*tree, limits), nullptr};
        } catch (...) {
            return {ForeignExport{}, std::current_exception()};
        }
    });
    auto [source, failure] = co_await reading;
    if (failure)
        std::rethrow_exception(failure);
    co_return source;
}

QCoro::Task<ForeignImportResult> ForeignImporter::run(QString path, ForeignExport source)
{
    QPointer<ForeignImporter> self(this);
    const std::shared_ptr<std::atomic<bool>> stop = m_stop;
    if (!m_database)
        throw BackupError(ErrorKind::BackupInvalid,
            QCoreApplication::translate("Backup", "There is no store to import into.").toStdString());
    auto staging = std::make_shared<ImportStaging>(m_attachmentsRoot);
    auto rows = std::make_shared<ImportRows>();
    rows->mergeWithStore = true;
    const BackupImportLimits fileLimits = m_fileLimits;
    const qsizetype skippedCount = source.skippedCount();
    const QString skippedText = source.skippedText();

    // 1. The export's photos and voice notes into the staging folder, and every row planned.
    const auto report = progressOnEmitterThread(self);
    // The names cut to fit, counted once each, for the summary.
    auto shortened = std::make_shared<QSet<QString>>();
    auto staging_ = QtConcurrent::run(
        [path, source = std::move(source), rows, staging, stop, fileLimits, report, shortened]() -> std::exception_ptr {
            try {
                const std::unique_ptr<SourceTree> tree
                    = source.readAlone ? SourceTree::openAlone(path) : SourceTree::open(path);
                if (!tree)
                    throw BackupError(ErrorKind::BackupInvalid,
                        QCoreApplication::translate("Backup", "%1 cannot be read.").arg(path).toStdString());
                QHash<QString, qint32> stackIndex;
                QHash<QString, QString> embedded;
                const qsizetype withFiles = source.photos() + source.voiceNotes();
                qsizetype staged = 0;
                rows->notes.reserve(source.notes.size());
                rows->texts.reserve(source.notes.size());
                for (size_t i = 0; i < source.notes.size(); ++i) {
                    if (stop->load())
                        throw ForeignCancelled{};
                    const ForeignNote &foreign = source.notes[i];
                    ImportedNote note;
                    note.createdAtSeconds = foreign.createdAtSeconds;
                    note.order = qint64(i);
                    note.replyTo = foreign.replyTo;
                    note.carriesFile = foreign.carriesFile;
                    if (!foreign.stack.trimmed().isEmpty()) {
                        const QString name = PartialStack::fittedName(foreign.stack);
                        if (name.size() < foreign.stack.trimmed().size() && !shortened->contains(name))
                            shortened->insert(name);
                        auto found = stackIndex.constFind(name);
                        if (found == stackIndex.constEnd()) {
                            found = stackIndex.insert(name, qint32(rows->stacks.size()));
                            rows->stacks.push_back(name);
                        }
                        note.stack = *found;
                    }
                    if (foreign.attachment) {
                        const ForeignAttachment &attachment = *foreign.attachment;
                        const QString file = SourceTree::fileNameOf(attachment.file);
                        const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
                        const QString extension = dot > 0 ? file.mid(dot).toLower() : QString();
                        StagedFile target = attachment.image
                            ? staging->newFile(QStringLiteral("images"), QStringLiteral("img_"), extension)
                            : staging->newFile(QStringLiteral("audio"), QStringLiteral("audio_"), extension);
                        if (!attachment.embedded.isEmpty())
                            embedded.insert(attachment.embedded, target.staged);
                        else
                            tree->extract(attachment.file, target.staged,
                                attachment.image ? fileLimits.maxPhotoBytes : fileLimits.maxVoiceNoteBytes, stop.get());
                        note.file = qint32(rows->files.size());
                        note.image = attachment.image;
                        note.durationMs = attachment.durationMs;
                        rows->files.push_back(std::move(target));
                        report(0.8 * double(++staged) / double(std::max<qsizetype>(1, withFiles)));
                    }
                    rows->notes.push_back(note);
                    rows->texts.push_back(foreign.text.toStdString());
                }
                // Files carried inside the export, in one pass over each file that holds them.
                if (!embedded.isEmpty())
                    extractEnexResources(
                        *tree, embedded, std::max(fileLimits.maxPhotoBytes, fileLimits.maxVoiceNoteBytes), stop.get());
                const QString flushed = ImportStaging::flush(rows->files);
                if (!flushed.isEmpty())
                    throw BackupError(ErrorKind::BackupInvalid, flushed.toStdString());
                return nullptr;
            } catch (const ForeignCancelled &) {
                return nullptr;
            } catch (...) {
                return std::current_exception();
            }
        });
    const std::exception_ptr failure = co_await staging_;
    if (failure)
        std::rethrow_exception(failure);
    if (!self || stop->load())
        co_return ForeignImportResult::wasCancelled();

    // 2. Every row in one transaction, the staged files into place after it.
    const qsizetype count = qsizetype(rows->notes.size());
    auto progress = [report, count](size_t written) {
        report(0.8 + 0.2 * double(written) / double(std::max<qsizetype>(1, count)));
    };
    ImportWritten written;
    try {
        auto writing = writeImport(*m_database, rows, {}, stop, progress);
        written = co_await writing;
    } catch (const BackupError &) {
        if (stop->load())
            co_return ForeignImportResult::wasCancelled();
        throw;
    }
    if (!written.unplaced.isEmpty())
        staging->keepForNextStart();
    ForeignImportResult result;
    result.notes = written.notes;
    result.stacks = written.stacks;
    result.duplicates = written.duplicates;
    result.skipped = skippedCount;
    result.skippedText = skippedText;
    result.shortenedStackNames = shortened->size();
    co_return result;
}

} // namespace quillery
