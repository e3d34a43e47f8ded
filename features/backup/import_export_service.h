// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/backup/backup_archive.h"
#include "platform/app_export.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>

namespace quillery {

class AppDatabase;

struct ImportExportOptions {
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    Clock clock;
    // Where the archive is written before it is copied into place.
    QString temporaryDirectory;
    // Rows per transaction of the import.
    int batchSize = 500;
    // Disk space an import leaves free; an attachment that would eat into it fails the import.
    qint64 reservedBytes = 64 * 1024 * 1024;
};

// Writes the whole note store (notes, replies, stacks and their attachment
// files) into one ".quillery" backup archive, and reads such an archive back
// into the store, adding to what is there.
//
// Archives are streamed: export writes entry by entry to a temporary file
// and reads attachment files in chunks; import reads each entry from the file
// when it needs it and writes its rows in batches, one transaction each.
class APP_EXPORT ImportExportService : public QObject {
    Q_OBJECT

public:
    using Clock = ImportExportOptions::Clock;
    using Options = ImportExportOptions;

    explicit ImportExportService(AppDatabase *database, Options options = {}, QObject *parent = nullptr);

    // Fails with "Save cancelled." when the user gives no place, and with the
    // reason when anything else fails; `progress` hears the fraction written.
    QCoro::Task<> exportData();
    // Yields the success message, or "Import cancelled.".
    QCoro::Task<QString> importData();

    // The manifest's "exportDate": local time with milliseconds, and
    // microseconds only when they are not zero.
    static QString exportDateText(std::chrono::system_clock::time_point time);
    static QString defaultFileName(std::chrono::system_clock::time_point time);

Q_SIGNALS:
    // Fraction of the bytes done, 0..1, on the UI thread.
    void progressChanged(double fraction);

private:
    ArchiveProgress progressReporter();

    QPointer<AppDatabase> m_database;
    Options m_options;
};

} // namespace quillery
