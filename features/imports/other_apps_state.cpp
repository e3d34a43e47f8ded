// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/imports/other_apps_state.h"

#include "features/backup/backup_error.h"
#include "features/backup/import_export_service.h"
#include "features/imports/foreign_importer.h"
#include "features/imports/markdown_exporter.h"

#include <QCoreApplication>

#include <memory>

namespace quillery {

OtherAppsState::OtherAppsState(QObject *parent)
    : QObject(parent)
{
    for (DelayedProgress *progress : {&m_import, &m_markdown})
        connect(progress, &DelayedProgress::changed, this, &OtherAppsState::stateChanged);
}

void OtherAppsState::setDatabase(AppDatabase *database)
{
    if (database == m_database)
        return;
    m_database = database;
    Q_EMIT databaseChanged();
}

void OtherAppsState::setServices(AppServices *services)
{
    if (services == m_services)
        return;
    m_services = services;
    Q_EMIT servicesChanged();
}

void OtherAppsState::notify(const QString &message, ToastModel::Kind kind)
{
    if (m_services && !message.isEmpty())
        m_services->toasts()->show(message, kind);
}

void OtherAppsState::importFromOtherApp()
{
    if (m_import.isRunning() || !m_database || !m_services)
        return;
    runImport();
}

void OtherAppsState::cancelImport()
{
    if (m_importer)
        m_importer->cancel();
}

void OtherAppsState::exportMarkdown()
{
    if (m_markdown.isRunning() || !m_database || !m_services)
        return;
    runMarkdownExport();
}

QCoro::Task<> OtherAppsState::runImport()
{
    QPointer<OtherAppsState> self(this);
    m_import.begin();
    auto service = std::make_shared<ImportExportService>(m_database.data(), m_services->platform());
    QString message;
    ToastModel::Kind kind = ToastModel::Kind::Success;
    try {
        auto choosing = service->chooseForeignExport();
        const std::optional<QString> chosen = co_await choosing;
        if (!self)
            co_return;
        if (!chosen) {
            m_import.end();
            co_return;
        }
        auto reading = ForeignImporter::inspect(*chosen);
        ForeignExport source = co_await reading;
        if (!self)
            co_return;
        ConfirmDialogRequest request;
        request.title = QCoreApplication::translate("Settings", "Import from Another App");
        request.message = QCoreApplication::translate("Settings", "%1 — Import?").arg(source.description());
        //: The button that starts the import the dialog describes.
        request.confirmLabel = QCoreApplication::translate("Settings", "Import");
        request.cancelLabel = QCoreApplication::translate("Settings", "Cancel");
        auto confirming = m_dialogs.confirm(request);
        const std::optional<bool> confirmed = co_await confirming;
        if (!self)
            co_return;
        if (!confirmed.value_or(false)) {
            m_import.end();
            co_return;
        }
        auto importer = std::make_unique<ForeignImporter>(m_database.data(), service->attachmentsRoot());
        m_importer = importer.get();
        connect(importer.get(), &ForeignImporter::progressChanged, &m_import, &DelayedProgress::advance);
        auto importing = importer->run(*chosen, std::move(source));
        const ForeignImportResult result = co_await importing;
        if (!self)
            co_return;
        message = result.cancelled ? QCoreApplication::translate("Settings", "Import cancelled.") : result.summary();
        if (result.cancelled)
            kind = ToastModel::Kind::Information;
    } catch (const std::exception &error) {
        message = QCoreApplication::translate("Settings", "Import failed: ") + failureDetail(error);
        kind = ToastModel::Kind::Failure;
    }
    if (!self)
        co_return;
    notify(message, kind);
    m_import.end();
}

QCoro::Task<> OtherAppsState::runMarkdownExport()
{
    QPointer<OtherAppsState> self(this);
    m_markdown.begin();
    auto service = std::make_shared<ImportExportService>(m_database.data(), m_services->platform());
    QString message;
    ToastModel::Kind kind = ToastModel::Kind::Success;
    try {
        auto choosing = service->chooseMarkdownFolder();
        const std::optional<QString> chosen = co_await choosing;
        if (!self)
            co_return;
        if (!chosen) {
            m_markdown.end();
            co_return;
        }
        MarkdownExporter exporter(m_database.data());
        connect(&exporter, &MarkdownExporter::progressChanged, &m_markdown, &DelayedProgress::advance);
        auto exporting = exporter.run(*chosen);
        const MarkdownExportResult result = co_await exporting;
        if (!self)
            co_return;
        message = QCoreApplication::translate("Settings", "Exported %n notes to %1.", nullptr, int(result.notes))
                      .arg(result.folder);
    } catch (const std::exception &error) {
        message = QCoreApplication::translate("Settings", "Export failed: ") + failureDetail(error);
        kind = ToastModel::Kind::Failure;
    }
    if (!self)
        co_return;
    notify(message, kind);
    m_markdown.end();
}

} // namespace quillery
