// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <atomic>
#include <memory>

namespace quillery {

class AppDatabase;

// How an import ended, when it did not fail: the counts are the backup's
// (replies included).
struct ImportResult {
    bool cancelled = false;
    qsizetype stacks = 0;
    qsizetype notes = 0;

    bool operator==(const ImportResult &) const = default;
    static ImportResult wasCancelled() { return ImportResult{true, 0, 0}; }
};

// What an import may cost; a backup beyond these is refused before anything
// is written.
struct BackupImportLimits {
    qint64 maxPhotoBytes = 200LL * 1000 * 1000;
    qint64 maxVoiceNoteBytes = 1000LL * 1000 * 1000;
    // Entries larger than `ratioFloorBytes` may unpack to at most this many
    // times their packed size: more is a decompression bomb, not a backup.
    qint64 maxRatio = 1000;
    qint64 ratioFloorBytes = 1024 * 1024;
    qint64 maxNoteLength = 1000000;
    // The notes' texts are kept between reading and writing up to this many
    // bytes; beyond it they are read a second time instead.
    qint64 keptTextBytes = 48LL * 1024 * 1024;
    // Disk space an import leaves free.
    qint64 reservedBytes = 64 * 1024 * 1024;
};

// Reads a ".quillery" backup into the store, adding to what is there, all or
// nothing: the archive is checked and planned first, its photos and voice
// notes are extracted into a staging folder, and the stacks, notes and reply
// links are written in one transaction, after which the files take their
// places. Any failure, a cancel or a quit leaves the store and the
// attachments folder as they were.
class APP_EXPORT BackupImporter : public QObject {
    Q_OBJECT

public:
    BackupImporter(AppDatabase *database, QString attachmentsRoot, BackupImportLimits limits = {}, QObject *parent = nullptr);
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
