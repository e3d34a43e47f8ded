// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/backup/backup_importer.h"
#include "features/backup/import_export_options.h"
#include "platform/app_export.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>

namespace quillery {

class AppDatabase;
class BackupImporter;

// The backup as the settings page offers it: the file dialogs around the
// exporter and the importer.
class APP_EXPORT ImportExportService : public QObject {
    Q_OBJECT

public:
    using Clock = ImportExportOptions::Clock;
    using Options = ImportExportOptions;

    explicit ImportExportService(AppDatabase *database, Options options = {}, QObject *parent = nullptr);
    ~ImportExportService() override;

    // Fails with "Save cancelled." when the user gives no place, and with the
    // reason when anything else fails.
    QCoro::Task<> exportData();
    // Yields what was imported, or a cancelled result when the user cancels
    // the dialog or the import; fails with the reason.
    QCoro::Task<ImportResult> importData();
    // Stops an import under way.
    void cancelImport();

    static QString exportDateText(std::chrono::system_clock::time_point time);
    static QString defaultFileName(std::chrono::system_clock::time_point time);

Q_SIGNALS:
    // Fraction of the work done, 0..1, on the UI thread.
    void progressChanged(double fraction);

private:
    QPointer<AppDatabase> m_database;
    Options m_options;
    QPointer<BackupImporter> m_importer;
};

} // namespace quillery
