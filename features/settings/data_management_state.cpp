// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/settings/data_management_state.h"

#include "features/imports/counted_text.h"

#include "features/backup/export_result.h"
#include "features/imports/foreign_importer.h"
#include "features/backup/import_export_service.h"
#include "features/imports/markdown_exporter.h"
#include "features/backup/backup_error.h"
#include "chrome/user_message.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>
#include <memory>

namespace quillery {

namespace {

// What went wrong, after "Import failed: ". A backup's own messages are
// written for users and come translated; other failures (the store's, the
// disk's) speak to developers, in English, so another language gets the
// sentence for their kind instead. English keeps the message as it was.
QString failureDetail(const std::exception &error)
{
    const QLocale::Language language = QLocale().language();
    if (dynamic_cast<const BackupError *>(&error) || language == QLocale::English || language == QLocale::C)
        return QString::fromUtf8(error.what());
    return userMessageFor(error);
}

} // namespace

DataManagementState::DataManagementState(QObject *parent)
    : QObject(parent)
{
    for (Operation *operation : {&m_export, &m_import, &m_foreign, &m_markdown}) {
        operation->delay.setSingleShot(true);
        operation->delay.setInterval(progressDelayMs);
        connect(&operation->delay, &QTimer::timeout, this, [this, operation] {
            operation->showsProgress = operation->running;
            Q_EMIT stateChanged();
        });
    }
}

void DataManagementState::setDatabase(AppDatabase *database)
{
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

QString DataManagementState::Operation::text() const
{
    if (!running || !showsProgress)
        return QString();
    //: The import's progress in percent.
    return QCoreApplication::translate("Settings", "%1 %").arg(int(std::floor(fraction * 100)));
}

void DataManagementState::begin(Operation &operation)
{
    operation.running = true;
    operation.showsProgress = false;
    operation.fraction = 0;
    operation.delay.start();
    Q_EMIT stateChanged();
}

void DataManagementState::advance(Operation &operation, double fraction)
{
    operation.fraction = fraction;
    if (operation.showsProgress)
        Q_EMIT stateChanged();
}

void DataManagementState::end(Operation &operation)
{
    operation.running = false;
    operation.showsProgress = false;
    operation.delay.stop();
    Q_EMIT stateChanged();
}

void DataManagementState::exportData()
{
    if (m_export.running || !m_database || !m_services)
        return;
    runExport();
}

void DataManagementState::importData()
{
    if (m_import.running || !m_database || !m_services)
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
    if (const auto service = m_importService.lock())
        service->cancelImport();
}

void DataManagementState::importFromOtherApp()
{
    if (m_foreign.running || !m_database || !m_services)
        return;
    runForeignImport();
}

void DataManagementState::cancelImportFromOtherApp()
{
    if (m_foreignImporter)
        m_foreignImporter->cancel();
}

void DataManagementState::exportMarkdown()
{
    if (m_markdown.running || !m_database || !m_services)
        return;
    runMarkdownExport();
}

QCoro::Task<> DataManagementState::runForeignImport()
{
    QPointer<DataManagementState> self(this);
    begin(m_foreign);
    auto service = std::make_shared<ImportExportService>(m_database.data(), m_services->platform());
    QString message;
    ToastModel::Kind kind = ToastModel::Kind::Success;
    try {
        auto choosing = service->chooseForeignExport();
        const std::optional<QString> chosen = co_await choosing;
        if (!self)
            co_return;
        if (!chosen) {
            end(m_foreign);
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
            end(m_foreign);
            co_return;
        }
        auto importer = std::make_unique<ForeignImporter>(m_database.data(), service->attachmentsRoot());
        m_foreignImporter = importer.get();
        connect(importer.get(), &ForeignImporter::progressChanged, this,
            [this](double fraction) { advance(m_foreign, fraction); });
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
    end(m_foreign);
}

QCoro::Task<> DataManagementState::runMarkdownExport()
{
    QPointer<DataManagementState> self(this);
    begin(m_markdown);
    auto service = std::make_shared<ImportExportService>(m_database.data(), m_services->platform());
    QString message;
    ToastModel::Kind kind = ToastModel::Kind::Success;
    try {
        auto choosing = service->chooseMarkdownFolder();
        const std::optional<QString> chosen = co_await choosing;
        if (!self)
            co_return;
        if (!chosen) {
            end(m_markdown);
            co_return;
        }
        MarkdownExporter exporter(m_database.data());
        connect(&exporter, &MarkdownExporter::progressChanged, this,
            [this](double fraction) { advance(m_markdown, fraction); });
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
    end(m_markdown);
}

QCoro::Task<> DataManagementState::runExport()
{
    QPointer<DataManagementState> self(this);
    begin(m_export);
    // The service outlives the page: leaving it does not stop the export.
    auto service = std::make_shared<ImportExportService>(m_database.data(), m_services->platform());
    connect(service.get(), &ImportExportService::progressChanged, this,
        [this](double fraction) { advance(m_export, fraction); });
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
    end(m_export);
}

QCoro::Task<> DataManagementState::runImport()
{
    QPointer<DataManagementState> self(this);
    begin(m_import);
    auto service = std::make_shared<ImportExportService>(m_database.data(), m_services->platform());
    m_importService = service;
    connect(service.get(), &ImportExportService::progressChanged, this,
        [this](double fraction) { advance(m_import, fraction); });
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
    end(m_import);
}

} // namespace quillery
