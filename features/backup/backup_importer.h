// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/backup/backup_import_limits.h"
#include "features/backup/import_result.h"
#include "platform/app_export.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <atomic>
#include <memory>

namespace quillery {

class AppDatabase;

// Reads a ".quillery" backup into the store, adding to what is there, all or
// nothing: the archive is checked and planned first, its photos and voice
// notes are extracted into a staging folder, and the stacks, notes and reply
// links are written in one transaction, after which the files take their
// places. Any failure, a cancel or a quit leaves the store and the
// attachments folder as they were.
class APP_EXPORT BackupImporter : public QObject {
    Q_OBJECT

public:
    BackupImporter(
        AppDatabase *database, QString attachmentsRoot, BackupImportLimits limits = {}, QObject *parent = nullptr);
    ~BackupImporter() override;

    // Yields what was imported; fails with a BackupError naming the problem.
    QCoro::Task<ImportResult> run(QString archivePath);
    // Stops a running import; it then yields a cancelled result.
    void cancel() { m_stop->store(true); }

    // What the import will write, worked out before anything is.
    struct Plan;

Q_SIGNALS:
    // Fraction done, 0..1, on the UI thread.
    void progressChanged(double fraction);

private:
    void report(qint64 doneBytes, qint64 totalBytes);

    QPointer<AppDatabase> m_database;
    QString m_attachmentsRoot;
    BackupImportLimits m_limits;
    std::shared_ptr<std::atomic<bool>> m_stop = std::make_shared<std::atomic<bool>>(false);
};

} // namespace quillery
