// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chrome/app_services.h"
#include "chrome/delayed_progress.h"
#include "data/local/app_database.h"
#include "platform/app_export.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include <qcoro/qcorotask.h>

namespace quillery {

class ImportExportService;
struct ExportResult;
struct ImportResult;

// The data management card's own backup: export and import, each busy only
// while its own operation runs, so one can start while the other is still
// going. An operation that takes longer than a second shows its per cent.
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

public:
    explicit DataManagementState(QObject *parent = nullptr);

    AppDatabase *database() const { return m_database; }
    void setDatabase(AppDatabase *database);
    AppServices *services() const { return m_services; }
    void setServices(AppServices *services);
    bool isExporting() const { return m_export.isRunning(); }
    bool isImporting() const { return m_import.isRunning(); }
    QString exportProgressText() const { return m_export.text(); }
    QString importProgressText() const { return m_import.text(); }

    Q_INVOKABLE void exportData();
    Q_INVOKABLE void importData();
    // Stops the import under way; the store is left as it was.
    Q_INVOKABLE void cancelImport();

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
    void notify(const QString &message, ToastModel::Kind kind);

    QCoro::Task<> runExport();
    QCoro::Task<> runImport();

    QPointer<AppDatabase> m_database;
    QPointer<AppServices> m_services;
    std::weak_ptr<ImportExportService> m_importService;
    DelayedProgress m_export;
    DelayedProgress m_import;
};

} // namespace quillery
