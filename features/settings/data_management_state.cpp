// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/settings/data_management_state.h"

#include "features/backup/backup_error.h"
#include "features/backup/export_result.h"
#include "features/backup/import_export_service.h"
#include "features/backup/counted_text.h"

#include <QCoreApplication>

#include <memory>

namespace quillery {

DataManagementState::DataManagementState(QObject *parent)
    : QObject(parent)
{
    for (DelayedProgress *progress : {&m_export, &m_import})
        connect(progress, &DelayedProgress::changed, this, &DataManagementState::stateChanged);
}

void DataManagementState::setDatabase(AppDatabase *database)
{
    // A run already under way keeps the database its service was created with; a change here
    // counts from the next run.
    if (database == m_database)
        return;
    m_database = database;
    Q_EMIT databaseChanged();
}

void DataManagementState::setServices(AppServices *services)
{
    if (services == m_services)
        return;
    m_services = services;
    Q_EMIT servicesChanged();
}

void DataManagementState::notify(const QString &message, ToastModel::Kind kind)
{
    if (m_services && !message.isEmpty())
        m_services->toasts()->show(message, kind);
}

void DataManagementState::exportData()
{
    if (m_export.isRunning() || !m_database || !m_services)
        return;
    runExport();
}

void DataManagementState::importData()
{
    if (m_import.isRunning() || !m_database || !m_services)
        return;
    runImport();
}

QString DataManagementState::importMessage(const ImportResult &result)
{
    if (result.cancelled)
        return QCoreApplication::translate("Settings", "Import cancelled.");
    QString message = QCoreApplication::translate(
        "Settings", "Successfully imported %1 stacks and %n notes.", nullptr, int(result.notes))
                          .arg(result.stacks);
    if (result.shortenedStackNames > 0)
        message += QLatin1Char(' ') + shortenedStackNamesText(result.shortenedStackNames);
    return message;
}

QString DataManagementState::exportMessage(const ExportResult &result)
{
    return result.cancelled ? QCoreApplication::translate("Settings", "Export failed: Exception: Save cancelled.")
                            : QString();
}

void DataManagementState::cancelImport()
{
    // The lock fails when no import has started or when the last service is gone, and the call
    // then does nothing.
    if (const auto service = m_importService.lock())
        service->cancelImport();
}

QCoro::Task<> DataManagementState::runExport()
{
    QPointer<DataManagementState> self(this);
    m_export.begin();
    // The service outlives the page: leaving it does not stop the export.
    auto service = std::make_shared<ImportExportService>(m_database.data(), m_services->platform());
    connect(service.get(), &ImportExportService::progressChanged, &m_export, &DelayedProgress::advance);
    QString message;
    try {
        auto exporting = service->exportData();
        message = exportMessage(co_await exporting);
    } catch (const std::exception &error) {
        message = QCoreApplication::translate("Settings", "Export failed: Exception: ") + failureDetail(error);
    }
    if (!self)
        co_return;
    notify(message, ToastModel::Kind::Failure);
    m_export.end();
}

QCoro::Task<> DataManagementState::runImport()
{
    QPointer<DataManagementState> self(this);
    m_import.begin();
    auto service = std::make_shared<ImportExportService>(m_database.data(), m_services->platform());
    m_importService = service;
    connect(service.get(), &ImportExportService::progressChanged, &m_import, &DelayedProgress::advance);
    QString message;
    ToastModel::Kind kind = ToastModel::Kind::Success;
    try {
        auto importing = service->importData();
        const ImportResult result = co_await importing;
        message = importMessage(result);
        if (result.cancelled)
            kind = ToastModel::Kind::Information;
    } catch (const std::exception &error) {
        message = QCoreApplication::translate("Settings", "Import failed: Exception: ") + failureDetail(error);
        kind = ToastModel::Kind::Failure;
    }
    if (!self)
        co_return;
    notify(message, kind);
    m_import.end();
}

} // namespace quillery
