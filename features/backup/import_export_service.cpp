// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/backup/import_export_service.h"

#include "data/local/app_database.h"
#include "features/backup/backup_error.h"
#include "features/backup/backup_exporter.h"
#include "features/notes/model/attachment_storage.h"
#include "platform/file_selector.h"
#include "platform/package_info.h"
#include "platform/service_registry.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

namespace quillery {

// Puts the file dialogs around export and import, and passes the progress of both on through one
// signal. An export is written to a temporary file first and moved to the chosen place after the
// dialog; an import asks for the archive first and then runs a BackupImporter made for that one
// import. m_importer follows the running importer without owning it, which is how cancelImport
// reaches it.
ImportExportService::ImportExportService(AppDatabase *database, Options options, QObject *parent)
    : QObject(parent)
    , m_database(database)
    , m_options(std::move(options))
{
}

ImportExportService::~ImportExportService() = default;

QString ImportExportService::exportDateText(std::chrono::system_clock::time_point time)
{
    return BackupExporter::exportDateText(time);
}

QString ImportExportService::defaultFileName(std::chrono::system_clock::time_point time)
{
    return BackupExporter::defaultFileName(time);
}

QCoro::Task<> ImportExportService::exportData()
{
    QPointer<ImportExportService> self(this);
    auto &registry = ServiceRegistry::instance();
    BackupExporter exporter(m_database.data(), registry.get<PackageInfo>().version(), m_options.clock, m_options.temporaryDirectory);
    connect(&exporter, &BackupExporter::progressChanged, this, &ImportExportService::progressChanged);
    auto writing = exporter.write();
    const QString temporary = co_await writing;

    auto asking = registry.get<FileSelector>().saveFile(QStringLiteral("Save Quillery Backup"), QFileInfo(temporary).fileName(),
                                                        {QStringLiteral("quillery")});
    const std::optional<QString> chosen = co_await asking;
    if (!chosen) {
        // Without a chosen place nothing else would remove the temporary archive.
        QFile::remove(temporary);
        throw BackupError(ErrorKind::BackupNotSaved, "Save cancelled.");
    }
    auto placing = BackupExporter::place(temporary, *chosen);
    co_await placing;
}

QCoro::Task<ImportResult> ImportExportService::importData()
{
    QPointer<ImportExportService> self(this);
    auto asking = ServiceRegistry::instance().get<FileSelector>().openFile(QString(), {});
    const std::optional<QString> chosen = co_await asking;
    // The service may be gone when the dialog closes, so self is tested before the member
    // m_database is read.
    if (!chosen || !self || !m_database)
        co_return ImportResult::wasCancelled();
    auto *importer = new BackupImporter(m_database.data(), AttachmentStorage::rootFolder(), m_options.importLimits);
    m_importer = importer;
    connect(importer, &BackupImporter::progressChanged, this, &ImportExportService::progressChanged);
    // The coroutine owns the importer until the result is in. Its destruction then clears
    // m_importer, so a later cancelImport does nothing.
    std::unique_ptr<BackupImporter> owned(importer);
    auto importing = importer->run(*chosen);
    co_return co_await importing;
}

void ImportExportService::cancelImport()
{
    if (m_importer)
        m_importer->cancel();
}

} // namespace quillery
