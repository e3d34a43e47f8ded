// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/backup/archive_writer.h"
#include "platform/app_export.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>

namespace quillery {

class AppDatabase;

// Writes the whole note store (notes, replies, stacks and their attachment
// files) into one ".quillery" archive, streamed entry by entry into a
// temporary file, and puts it in the chosen place whole.
class APP_EXPORT BackupExporter : public QObject {
    Q_OBJECT

public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    BackupExporter(
        AppDatabase *database, QString appVersion, Clock clock, QString temporaryDirectory, QObject *parent = nullptr);

    // Writes the archive into the temporary folder and yields its path.
    QCoro::Task<QString> write();
    // Puts a written archive at `destination`, replacing what is there.
    static QCoro::Task<> place(QString archive, QString destination);

    // The manifest's "exportDate": local time with milliseconds, and
    // microseconds only when they are not zero.
    static QString exportDateText(std::chrono::system_clock::time_point time);
    static QString defaultFileName(std::chrono::system_clock::time_point time);

Q_SIGNALS:
    // Fraction of the bytes written, 0..1, on the UI thread.
    void progressChanged(double fraction);

private:
    QPointer<AppDatabase> m_database;
    QString m_appVersion;
    Clock m_clock;
    QString m_temporaryDirectory;
};

} // namespace quillery
