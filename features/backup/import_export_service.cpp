// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/backup/import_export_service.h"

#include "data/local/app_database.h"
#include "features/backup/backup_exporter.h"
#include "features/notes/model/attachment_storage.h"
#include "platform/directories.h"
#include "platform/file_selector.h"
#include "platform/package_info.h"
#include "platform/platform_services.h"

#include <QCoreApplication>
#include <QFile>
#include <QDateTime>
#include <QFileInfo>

#include <optional>

namespace quillery {

ImportExportService::ImportExportService(
    AppDatabase *database, const PlatformServices &platform, Options options, QObject *parent)
    : QObject(parent)
    , m_database(database)
    , m_files(platform.files)
    , m_package(platform.package)
    , m_directories(platform.directories)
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

QCoro::Task<ExportResult> ImportExportService::exportData()
{
    // Held here: the dialogs are the platform's, and stay while this runs
    // even when the service goes meanwhile. A run without them fails before
    // any work.
    const std::shared_ptr<FileSelector> files = m_files;
    required(files);
    BackupExporter exporter(
        m_database.data(), required(m_package).version(), m_options.clock, m_options.temporaryDirectory);
    connect(&exporter, &BackupExporter::progressChanged, this, &ImportExportService::progressChanged);
    auto writing = exporter.write();
    const QString temporary = co_await writing;

    auto asking = files->saveFile(QCoreApplication::translate("Backup", "Save Quillery Backup"),
        QFileInfo(temporary).fileName(), {QStringLiteral("quillery")});
    const std::optional<QString> chosen = co_await asking;
    if (!chosen) {
        QFile::remove(temporary);
        co_return ExportResult::wasCancelled();
    }
    auto placing = BackupExporter::place(temporary, *chosen);
    co_await placing;
    co_return ExportResult{false, *chosen};
}

QCoro::Task<ImportResult> ImportExportService::importData()
{
    QPointer<ImportExportService> self(this);
    const std::shared_ptr<FileSelector> files = m_files;
    const std::shared_ptr<Directories> directories = m_directories;
    required(files);
    required(directories);
    auto asking = files->openFile(QString(), {});
    const std::optional<QString> chosen = co_await asking;
    if (!chosen || !self || !m_database)
        co_return ImportResult::wasCancelled();
    auto *importer = new BackupImporter(
        m_database.data(), AttachmentStorage::in(*directories).rootFolder(), m_options.importLimits);
    m_importer = importer;
    connect(importer, &BackupImporter::progressChanged, this, &ImportExportService::progressChanged);
    std::unique_ptr<BackupImporter> owned(importer);
    auto importing = importer->run(*chosen);
    co_return co_await importing;
}

void ImportExportService::cancelImport()
{
    if (m_importer)
        m_importer->cancel();
}

QCoro::Task<std::optional<QString>> ImportExportService::chooseForeignExport()
{
    const std::shared_ptr<FileSelector> files = m_files;
    required(files);
    // Any file: the import knows the export by its content, not by its name.
    auto asking = files->openFile(QCoreApplication::translate("Backup", "Import from Another App"), {});
    co_return co_await asking;
}

QCoro::Task<std::optional<QString>> ImportExportService::chooseMarkdownFolder()
{
    const std::shared_ptr<FileSelector> files = m_files;
    required(files);
    // A folder's name: the day only, with no dot a dialog could take for an extension.
    const auto now = m_options.clock ? m_options.clock() : std::chrono::system_clock::now();
    const QString name = QCoreApplication::translate("Backup", "Quillery Notes ")
        + QDateTime::fromSecsSinceEpoch(std::chrono::system_clock::to_time_t(now))
              .toString(QStringLiteral("yyyy-MM-dd"));
    auto asking = files->saveFile(QCoreApplication::translate("Backup", "Export to Markdown"), name, {});
    co_return co_await asking;
}

QString ImportExportService::attachmentsRoot() const
{
    return AttachmentStorage::in(required(m_directories)).rootFolder();
}

} // namespace quillery
