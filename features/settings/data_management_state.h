// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/local/app_database.h"
#include "platform/app_export.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include <qcoro/qcorotask.h>

namespace quillery {

class ImportExportService;
struct ImportResult;

// The data management card: export and import, each busy only while its own
// operation runs, so one can start while the other is still going. An
// operation that takes longer than a second shows its per cent.
class APP_EXPORT DataManagementState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quillery::AppDatabase *database READ database WRITE setDatabase NOTIFY databaseChanged)
    Q_PROPERTY(bool isExporting READ isExporting NOTIFY stateChanged)
    Q_PROPERTY(bool isImporting READ isImporting NOTIFY stateChanged)
    Q_PROPERTY(QString exportProgressText READ exportProgressText NOTIFY stateChanged)
    Q_PROPERTY(QString importProgressText READ importProgressText NOTIFY stateChanged)

public:
    static constexpr int progressDelayMs = 1000;

    explicit DataManagementState(QObject *parent = nullptr);

    AppDatabase *database() const { return m_database; }
    void setDatabase(AppDatabase *database);
    bool isExporting() const { return m_export.running; }
    bool isImporting() const { return m_import.running; }
    QString exportProgressText() const { return m_export.text(); }
    QString importProgressText() const { return m_import.text(); }

    Q_INVOKABLE void exportData();
    Q_INVOKABLE void importData();
    // Stops the import under way; the store is left as it was.
    Q_INVOKABLE void cancelImport();

    // The notice for an import that ended: the count of what came in, or
    // that it was cancelled.
    static QString importMessage(const ImportResult &result);

Q_SIGNALS:
    void databaseChanged();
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
    void end(Operation &operation);

    QCoro::Task<> runExport();
    QCoro::Task<> runImport();

    QPointer<AppDatabase> m_database;
    std::weak_ptr<ImportExportService> m_importService;
    Operation m_export;
    Operation m_import;
};

} // namespace quillery
