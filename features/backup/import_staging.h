// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/backup/staged_file.h"
#include "platform/app_export.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <vector>

namespace quillery {

class AppDatabase;

// The folder an import extracts its attachment files into, inside the
// attachments folder (so that moving a file to its final place is a rename):
// ".import-<unique>/images" and ".import-<unique>/audio". Each staged file
// already has the name it keeps. An import that fails or is cancelled removes
// its folder; one that was killed or quit leaves it, and the next start
// finishes it: files whose notes were stored go to their place, the others
// are deleted.
class APP_EXPORT ImportStaging {
public:
    // Makes a new staging folder below `attachmentsRoot`.
    explicit ImportStaging(QString attachmentsRoot);
    // Removes the folder and whatever is still in it.
    ~ImportStaging();
    ImportStaging(const ImportStaging &) = delete;
    ImportStaging &operator=(const ImportStaging &) = delete;

    QString folder() const { return m_folder; }
    // Leaves the folder for the next start to finish (files that could not
    // be moved after their notes were stored).
    void keepForNextStart() { m_keep = true; }
    // A new file of the kind ("images" or "audio"), with a unique name and
    // the extension: where it is written now, and where it goes.
    StagedFile newFile(const QString &kind, const QString &prefix, const QString &extension) const;

    // Waits until every staged file's bytes are on disk. Returns the failure, or nothing.
    static QString flush(const std::vector<StagedFile> &files);
    // Moves staged files to their final places; returns those that could not be moved.
    static QStringList place(const std::vector<StagedFile> &files);

    // The staging folders below `attachmentsRoot` that no import of this
    // process is using.
    static QStringList leftBehind(const QString &attachmentsRoot);
    // Finishes one left-behind folder: each file whose final path `isStored`
    // goes to its place, the others are deleted, then the folder goes.
    static void finish(const QString &folder, const QString &attachmentsRoot,
        const std::function<std::vector<bool>(const QStringList &finalPaths)> &isStored);

private:
    QString m_root;
    QString m_folder;
    bool m_keep = false;
};

// Finishes the staging folders that imports killed or quit in an earlier
// run left below `attachmentsRoot`; quick when there are none.
APP_EXPORT QCoro::Task<> finishInterruptedImports(AppDatabase *database, QString attachmentsRoot);

} // namespace quillery
