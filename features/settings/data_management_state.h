// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chrome/app_services.h"
#include "chrome/dialog_presenter.h"
#include "data/local/app_database.h"
#include "platform/app_export.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include <qcoro/qcorotask.h>

namespace quillery {

class ForeignImporter;
class ImportExportService;
class MarkdownExporter;
struct ExportResult;
struct ImportResult;

// The data management card: export and import, each busy only while its own
// operation runs, so one can start while the other is still going. An
// operation that takes longer than a second shows its per cent.
class APP_EXPORT DataManagementState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quillery::AppDatabase *database READ database WRITE setDatabase NOTIFY databaseChanged)
    // The file dialogs, package information and directories the backup
    // uses, and where its notices go.
    Q_PROPERTY(quillery::AppServices *services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(bool isExporting READ isExporting NOTIFY stateChanged)
    Q_PROPERTY(bool isImporting READ isImporting NOTIFY stateChanged)
    Q_PROPERTY(QString exportProgressText READ exportProgressText NOTIFY stateChanged)
    Q_PROPERTY(QString importProgressText READ importProgressText NOTIFY stateChanged)
    // Imports from other apps and the Markdown export.
    Q_PROPERTY(bool isImportingOther READ isImportingOther NOTIFY stateChanged)
    Q_PROPERTY(bool isExportingMarkdown READ isExportingMarkdown NOTIFY stateChanged)
    Q_PROPERTY(QString importOtherProgressText READ importOtherProgressText NOTIFY stateChanged)
    Q_PROPERTY(QString markdownProgressText READ markdownProgressText NOTIFY stateChanged)
    // The confirmation of an import from another app opens through it.
    Q_PROPERTY(quillery::DialogPresenter *dialogs READ dialogs CONSTANT)

public:
    static constexpr int progressDelayMs = 1000;

    explicit DataManagementState(QObject *parent = nullptr);

    AppDatabase *database() const { return m_database; }
    void setDatabase(AppDatabase *database);
    AppServices *services() const { return m_services; }
    void setServices(AppServices *services);
    bool isExporting() const { return m_export.running; }
    bool isImporting() const { return m_import.running; }
    QString exportProgressText() const { return m_export.text(); }
    QString importProgressText() const { return m_import.text(); }
    bool isImportingOther() const { return m_foreign.running; }
    bool isExportingMarkdown() const { return m_markdown.running; }
    QString importOtherProgressText() const { return m_foreign.text(); }
    QString markdownProgressText() const { return m_markdown.text(); }
    DialogPresenter *dialogs() { return &m_dialogs; }

    Q_INVOKABLE void exportData();
    Q_INVOKABLE void importData();
    // Stops the import under way; the store is left as it was.
    Q_INVOKABLE void cancelImport();
    // Another app's export: chosen, named with what it holds and confirmed,
    // then imported all or nothing.
    Q_INVOKABLE void importFromOtherApp();
    Q_INVOKABLE void cancelImportFromOtherApp();
    Q_INVOKABLE void exportMarkdown();

    // The notice for an import that ended: the count of what came in, or
    // that it was cancelled.
    static QString importMessage(const ImportResult &result);
    // The notice for an export that ended: none when saved; a cancelled save
    // reads as the failure users know from other backups.
    static QString exportMessage(const ExportResult &result);

Q_SIGNALS:
    void databaseChanged();
    void servicesChanged();
    void stateChanged();

private:
    struct Operation {
        bool running = false;
        bool showsProgress = false;
        double fraction = 0;
        QTimer delay;
        QString text() const;
    };
    void begin(Operation &operation);
    void notify(const QString &message, ToastModel::Kind kind);
    void end(Operation &operation);
    // The fraction done, shown once the operation shows its progress.
    void advance(Operation &operation, double fraction);

    QCoro::Task<> runExport();
    QCoro::Task<> runImport();
    QCoro::Task<> runForeignImport();
    QCoro::Task<> runMarkdownExport();

    QPointer<AppDatabase> m_database;
    QPointer<AppServices> m_services;
    std::weak_ptr<ImportExportService> m_importService;
    Operation m_export;
    Operation m_import;
    Operation m_foreign;
    Operation m_markdown;
    DialogPresenter m_dialogs;
    QPointer<ForeignImporter> m_foreignImporter;
};

} // namespace quillery
