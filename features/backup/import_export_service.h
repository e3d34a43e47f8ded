// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/backup/backup_importer.h"
#include "features/backup/export_result.h"
#include "features/backup/import_export_options.h"
#include "platform/app_export.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>

namespace quillery {

class AppDatabase;
class BackupImporter;
class Directories;
class FileSelector;
class PackageInfo;
struct PlatformServices;

// The backup as the settings page offers it: the file dialogs around the
// exporter and the importer.
class APP_EXPORT ImportExportService : public QObject {
    Q_OBJECT

public:
    using Clock = ImportExportOptions::Clock;
    using Options = ImportExportOptions;

    // Uses the platform's file dialogs, its package information (the
    // version written into a backup) and its directories (where attachments
    // are stored).
    ImportExportService(
        AppDatabase *database, const PlatformServices &platform, Options options = {}, QObject *parent = nullptr);
    ~ImportExportService() override;

    // Yields where the backup was saved, or a cancelled result when the user
    // gives no place; fails with the reason.
    QCoro::Task<ExportResult> exportData();
    // Yields what was imported, or a cancelled result when the user cancels
    // the dialog or the import; fails with the reason.
    QCoro::Task<ImportResult> importData();
    // Stops an import under way.
    void cancelImport();

    // Imports from other apps and the Markdown export: the file an export
    // starts with (or any file of a folder of notes), and the new folder a
    // Markdown export goes into; nothing when the user cancels.
    QCoro::Task<std::optional<QString>> chooseForeignExport();
    QCoro::Task<std::optional<QString>> chooseMarkdownFolder();
    // Where the notes' photos and voice notes are kept.
    QString attachmentsRoot() const;

    static QString exportDateText(std::chrono::system_clock::time_point time);
    static QString defaultFileName(std::chrono::system_clock::time_point time);

Q_SIGNALS:
    // Fraction of the work done, 0..1, on the UI thread.
    void progressChanged(double fraction);

private:
    QPointer<AppDatabase> m_database;
    std::shared_ptr<FileSelector> m_files;
    std::shared_ptr<PackageInfo> m_package;
    std::shared_ptr<Directories> m_directories;
    Options m_options;
    QPointer<BackupImporter> m_importer;
};

} // namespace quillery
