// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/backup/backup_import_limits.h"
#include "features/imports/foreign_export.h"
#include "platform/app_export.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <atomic>
#include <memory>

namespace quillery {

class AppDatabase;

// How an import from another app ended, when it did not fail.
struct ForeignImportResult {
    bool cancelled = false;
    qsizetype notes = 0;
    qsizetype stacks = 0;
    // Notes the store held already; items of the export Quillery does not keep.
    qsizetype duplicates = 0;
    qsizetype skipped = 0;
    QString skippedText;
    // Stack names cut to the length the store takes.
    qsizetype shortenedStackNames = 0;
    // "Imported 2,290 notes into 3 stacks; skipped 24 items Quillery does not keep: 20 videos, 4 files."
    QString summary() const;
    static ForeignImportResult wasCancelled()
    {
        ForeignImportResult result;
        result.cancelled = true;
        return result;
    }
};

// Brings another app's export into the store with the backup import's
// rules: all or nothing, its files staged first, cancellable, and never a
// name of the export used as a path. A note the store already holds (same
// time, text and attachment bytes) is counted, not written again, so a
// second import of the same export adds nothing.
class APP_EXPORT ForeignImporter : public QObject {
    Q_OBJECT

public:
    ForeignImporter(AppDatabase *database, QString attachmentsRoot, ForeignLimits limits = {},
        BackupImportLimits fileLimits = {}, QObject *parent = nullptr);
    ~ForeignImporter() override;

    // Recognises and reads the export `path` belongs to, off the UI thread.
    static QCoro::Task<ForeignExport> inspect(QString path, ForeignLimits limits = {});
    // Imports what `inspect` read from the same path.
    QCoro::Task<ForeignImportResult> run(QString path, ForeignExport source);
    void cancel() { m_stop->store(true); }

Q_SIGNALS:
    // Fraction done, 0..1, on the UI thread.
    void progressChanged(double fraction);

private:
    QPointer<AppDatabase> m_database;
    QString m_attachmentsRoot;
    ForeignLimits m_limits;
    BackupImportLimits m_fileLimits;
    std::shared_ptr<std::atomic<bool>> m_stop = std::make_shared<std::atomic<bool>>(false);
};

} // namespace quillery
