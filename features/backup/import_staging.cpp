// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/backup/import_staging.h"

#include "data/local/app_database.h"
#include "features/backup/backup_error.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QUuid>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace quillery {

namespace {

// Keeps an import's files in a hidden folder under the attachments root until its rows are stored,
// then renames them into place. A folder left by an import that did not finish is settled later by
// finishInterruptedImports: files the notes refer to are moved in, and the rest go with the
// folder. Folders of imports running in this process are listed in a set guarded by a mutex, so
// that this sweep passes them by. The usual order is construct, newFile, flush, place.
const QString kPrefix = QStringLiteral(".import-");
const QStringList kKinds{QStringLiteral("images"), QStringLiteral("audio")};

// The folders of imports running in this process, which a sweep leaves alone.
std::mutex g_liveLock;
// Callers must hold g_liveLock for as long as they use the returned set.
QSet<QString> &liveFolders()
{
    static QSet<QString> folders;
    return folders;
}

// Removes the folder and the files below it; links are removed, never followed.
void removeFolder(const QString &folder)
{
    QDir(folder).removeRecursively();
}

} // namespace

ImportStaging::ImportStaging(QString attachmentsRoot)
    : m_root(std::move(attachmentsRoot))
{
    const QString name = kPrefix + QString::number(QDateTime::currentMSecsSinceEpoch()) + QLatin1Char('-')
        + QUuid::createUuid().toString(QUuid::Id128);
    m_folder = QDir(m_root).filePath(name);
    {
        const std::lock_guard<std::mutex> locked(g_liveLock);
        liveFolders().insert(m_folder);
    }
    for (const QString &kind : kKinds) {
        if (!QDir().mkpath(QDir(m_folder).filePath(kind))) {
            removeFolder(m_folder);
            throw BackupError(ErrorKind::AttachmentNotStored,
                QCoreApplication::translate("Backup", "Could not create the folder %1.").arg(m_folder).toStdString());
        }
    }
}

// The folder is removed before it leaves the live set, so a sweep does not meet it half deleted. A
// kept folder stays on disk and, no longer listed, is open to the next sweep.
ImportStaging::~ImportStaging()
{
    if (!m_keep)
        removeFolder(m_folder);
    const std::lock_guard<std::mutex> locked(g_liveLock);
    liveFolders().remove(m_folder);
}

StagedFile ImportStaging::newFile(const QString &kind, const QString &prefix, const QString &extension) const
{
    const QString name = prefix + QString::number(QDateTime::currentMSecsSinceEpoch()) + QLatin1Char('_')
        + QUuid::createUuid().toString(QUuid::WithoutBraces) + extension;
    return StagedFile{
        QDir(m_folder).filePath(kind + QLatin1Char('/') + name), QDir(m_root).filePath(kind + QLatin1Char('/') + name)};
}

QString ImportStaging::flush(const std::vector<StagedFile> &files)
{
    if (files.empty())
        return {};
    // One flush of the filesystem for all of them: a flush per file made the
    // disk wait on each.
    const QByteArray first = QFile::encodeName(files.front().staged);
    const int fd = ::open(first.constData(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::syncfs(fd) == 0;
    const int code = errno;
    if (fd >= 0)
        ::close(fd);
    if (!synced)
        return QCoreApplication::translate("Backup", "Could not write %1: %2")
            .arg(files.front().staged, QString::fromLocal8Bit(std::strerror(code)));
    return {};
}

QStringList ImportStaging::place(const std::vector<StagedFile> &files)
{
    QStringList failed;
    QSet<QString> folders;
    for (const StagedFile &file : files) {
        const QString folder = QFileInfo(file.final).path();
        if (!folders.contains(folder)) {
            QDir().mkpath(folder);
            folders.insert(folder);
        }
        // A new name of our own: nothing is ever replaced.
        if (::renameat2(AT_FDCWD, QFile::encodeName(file.staged).constData(), AT_FDCWD,
                QFile::encodeName(file.final).constData(), RENAME_NOREPLACE)
            != 0)
            failed.append(file.staged);
    }
    return failed;
}

QStringList ImportStaging::leftBehind(const QString &attachmentsRoot)
{
    QStringList folders;
    const QFileInfoList entries = QDir(attachmentsRoot)
                                      .entryInfoList({kPrefix + QLatin1Char('*')},
                                          QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    const std::lock_guard<std::mutex> locked(g_liveLock);
    for (const QFileInfo &entry : entries) {
        if (!liveFolders().contains(entry.absoluteFilePath()))
            folders.append(entry.absoluteFilePath());
    }
    return folders;
}

void ImportStaging::finish(const QString &folder, const QString &attachmentsRoot,
    const std::function<std::vector<bool>(const QStringList &finalPaths)> &isStored)
{
    std::vector<StagedFile> files;
    QStringList finals;
    for (const QString &kind : kKinds) {
        const QFileInfoList staged
            = QDir(QDir(folder).filePath(kind)).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
        for (const QFileInfo &file : staged) {
            const QString final = QDir(attachmentsRoot).filePath(kind + QLatin1Char('/') + file.fileName());
            files.push_back(StagedFile{file.absoluteFilePath(), final});
            finals.append(final);
        }
    }
    const std::vector<bool> stored = finals.isEmpty() ? std::vector<bool>() : isStored(finals);
    std::vector<StagedFile> keep;
    for (size_t i = 0; i < files.size(); ++i) {
        if (i < stored.size() && stored[i])
            keep.push_back(files[i]);
    }
    place(keep);
    removeFolder(folder);
}

QCoro::Task<> finishInterruptedImports(AppDatabase *database, QString attachmentsRoot)
{
    QPointer<AppDatabase> store(database);
    for (const QString &folder : ImportStaging::leftBehind(attachmentsRoot)) {
        if (!store)
            co_return;
        // On the store's worker, so that it takes its turn with the writes.
        auto finishing = store->read<bool>([folder, attachmentsRoot](sqlite::Connection &db) {
            ImportStaging::finish(folder, attachmentsRoot, [&](const QStringList &finals) {
                QSet<QString> wanted(finals.cbegin(), finals.cend());
                QSet<QString> stored;
                // The timeline's index holds every attachment path: one pass over it.
                auto statement
                    = db.prepare("SELECT \"attachment_path\" FROM \"notes\" WHERE \"attachment_path\" IS NOT NULL;");
                while (statement.step()) {
                    const QString path = statement.text(0);
                    if (wanted.contains(path))
                        stored.insert(path);
                }
                std::vector<bool> found;
                found.reserve(size_t(finals.size()));
                for (const QString &path : finals)
                    found.push_back(stored.contains(path));
                return found;
            });
            return true;
        });
        try {
            co_await finishing;
        } catch (const std::exception &) {
            // The store cannot be read now; the folder waits for the next start.
        }
    }
}

} // namespace quillery
