// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chrome/app_services.h"
#include "chrome/delayed_progress.h"
#include "chrome/dialog_presenter.h"
#include "data/local/app_database.h"
#include "platform/app_export.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

namespace quillery {

class ForeignImporter;

// The part of the data card that deals with other apps: an export of theirs
// chosen, named with what it holds, confirmed and imported all or nothing;
// and the notes taken out as Markdown. Each is busy only while it runs.
class APP_EXPORT OtherAppsState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quillery::AppDatabase *database READ database WRITE setDatabase NOTIFY databaseChanged)
    // The file dialogs and directories the import uses, and where its notices go.
    Q_PROPERTY(quillery::AppServices *services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(bool isImporting READ isImporting NOTIFY stateChanged)
    Q_PROPERTY(bool isExportingMarkdown READ isExportingMarkdown NOTIFY stateChanged)
    Q_PROPERTY(QString importProgressText READ importProgressText NOTIFY stateChanged)
    Q_PROPERTY(QString markdownProgressText READ markdownProgressText NOTIFY stateChanged)
    // The import's confirmation opens through it.
    Q_PROPERTY(quillery::DialogPresenter *dialogs READ dialogs CONSTANT)

public:
    explicit OtherAppsState(QObject *parent = nullptr);

    AppDatabase *database() const { return m_database; }
    void setDatabase(AppDatabase *database);
    AppServices *services() const { return m_services; }
    void setServices(AppServices *services);
    bool isImporting() const { return m_import.isRunning(); }
    bool isExportingMarkdown() const { return m_markdown.isRunning(); }
    QString importProgressText() const { return m_import.text(); }
    QString markdownProgressText() const { return m_markdown.text(); }
    DialogPresenter *dialogs() { return &m_dialogs; }

    Q_INVOKABLE void importFromOtherApp();
    // Stops the import under way; the store is left as it was.
    Q_INVOKABLE void cancelImport();
    Q_INVOKABLE void exportMarkdown();

Q_SIGNALS:
    void databaseChanged();
    void servicesChanged();
    void stateChanged();

private:
    QCoro::Task<> runImport();
    QCoro::Task<> runMarkdownExport();
    void notify(const QString &message, ToastModel::Kind kind);

    QPointer<AppDatabase> m_database;
    QPointer<AppServices> m_services;
    DelayedProgress m_import;
    DelayedProgress m_markdown;
    DialogPresenter m_dialogs;
    QPointer<ForeignImporter> m_importer;
};

} // namespace quillery
