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

struct MarkdownExportResult {
    QString folder;
    qsizetype notes = 0;
    qsizetype files = 0;
};

// Writes every note as plain Markdown into a new folder, for any other tool
// (and for the Markdown import, which reads it back whole): one subfolder
// per stack, the timeline's notes at the top; one ".md" per note named by
// its time, with front matter (created, stack), its replies below it, each
// after a rule and a marker with its own time; photos and voice notes
// copied beside the file and linked from it.
class APP_EXPORT MarkdownExporter : public QObject {
    Q_OBJECT

public:
    explicit MarkdownExporter(AppDatabase *database, QObject *parent = nullptr);

    // `folder` must not exist yet, or be empty. Fails with a BackupError.
    QCoro::Task<MarkdownExportResult> run(QString folder);
    void cancel() { m_stop->store(true); }

    // A stack's name as a folder's name on any system.
    static QString folderNameFor(const QString &stackName);

Q_SIGNALS:
    void progressChanged(double fraction);

private:
    QPointer<AppDatabase> m_database;
    std::shared_ptr<std::atomic<bool>> m_stop = std::make_shared<std::atomic<bool>>(false);
};

} // namespace quillery
