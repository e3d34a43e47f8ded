// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/model/attachment_storage.h"

#include "platform/directories.h"
#include "platform/platform_services.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <cstdio>

namespace quillery {

QString AttachmentStorage::extensionOf(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return QString();
    return name.mid(dot);
}

AttachmentStorage::AttachmentStorage(QString root)
    : m_root(std::move(root))
{
}

AttachmentStorage AttachmentStorage::in(Directories &directories)
{
    return AttachmentStorage(QDir(directories.documentsDirectory()).filePath(QStringLiteral("attachments")));
}

AttachmentStorage AttachmentStorage::in(const PlatformServices &platform)
{
    return in(required(platform.directories));
}

QString AttachmentStorage::rootFolder() const
{
    if (!QDir().mkpath(m_root))
        throw AttachmentStorageError("Could not create the folder " + m_root.toStdString());
    return m_root;
}

QString AttachmentStorage::ensureSubDir(const QString &name) const
{
    const QString folder = QDir(rootFolder()).filePath(name);
    if (!QDir().mkpath(folder))
        throw AttachmentStorageError("Could not create the folder " + folder.toStdString());
    return folder;
}

QString AttachmentStorage::uniqueName(const QString &prefix, const QString &extension)
{
    return prefix + QString::number(QDateTime::currentMSecsSinceEpoch()) + QLatin1Char('_')
        + QUuid::createUuid().toString(QUuid::WithoutBraces) + extension;
}

namespace {

// Written aside and put in place only when every byte is on disk: a full
// disk fails the save and leaves no half file behind. The failure as text.
QString writeWhole(const QString &destination, const QByteArray &bytes)
{
    QSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return QStringLiteral("Could not write %1: %2").arg(destination, out.errorString());
    return QString();
}

} // namespace

QCoro::Task<QString> AttachmentStorage::saveBytes(
    QString kind, QString prefix, QString extension, QByteArray bytes) const
{
    const QString destination = QDir(ensureSubDir(kind)).filePath(uniqueName(prefix, extension));
    auto writing
        = QtConcurrent::run([destination, bytes = std::move(bytes)] { return writeWhole(destination, bytes); });
    const QString failure = co_await writing;
    if (!failure.isEmpty())
        throw AttachmentStorageError(failure.toStdString());
    co_return destination;
}

QString AttachmentStorage::stagingPath(const QString &kind) const
{
    return QDir(ensureSubDir(kind))
        .filePath(QLatin1Char('.') + uniqueName(QStringLiteral("incoming_"), QStringLiteral(".part")));
}

QString AttachmentStorage::adoptStaged(
    const QString &staged, const QString &kind, const QString &prefix, const QString &extension) const
{
    const QString destination = QDir(ensureSubDir(kind)).filePath(uniqueName(prefix, extension));
    // In the same folder: a rename, never a second writing.
    if (::rename(QFile::encodeName(staged).constData(), QFile::encodeName(destination).constData()) != 0)
        throw AttachmentStorageError("Could not name the file " + staged.toStdString());
    return destination;
}

QCoro::Task<QString> AttachmentStorage::saveImage(PickedFile file) const
{
    auto saving = saveFile(QStringLiteral("images"), QStringLiteral("img_"), QStringLiteral(".jpg"), std::move(file));
    co_return co_await saving;
}

QCoro::Task<QString> AttachmentStorage::saveAudio(PickedFile file) const
{
    auto saving = saveFile(QStringLiteral("audio"), QStringLiteral("audio_"), QStringLiteral(".m4a"), std::move(file));
    co_return co_await saving;
}

QCoro::Task<QString> AttachmentStorage::saveFile(
    QString kind, QString prefix, QString fallbackExtension, PickedFile file) const
{
    const QString folder = ensureSubDir(kind);
    QString extension = file.bytes ? QString() : extensionOf(file.path);
    if (extension.isEmpty())
        extension = fallbackExtension;
    const QString destination = QDir(folder).filePath(uniqueName(prefix, extension));

    // Large pictures are copied off the UI thread; failures come back as text
    // and are raised here, where the caller awaits them.
    auto copying = QtConcurrent::run([file = std::move(file), destination]() -> QString {
        if (file.bytes)
            return writeWhole(destination, *file.bytes);
        // A scratch copy on the same disk needs no second writing.
        if (file.owned
            && ::rename(QFile::encodeName(file.path).constData(), QFile::encodeName(destination).constData()) == 0)
            return QString();
        QFile source(file.path);
        if (!source.copy(destination))
            return QStringLiteral("Could not copy %1: %2").arg(file.path, source.errorString());
        return QString();
    });
    const QString failure = co_await copying;
    if (!failure.isEmpty())
        throw AttachmentStorageError(failure.toStdString());
    co_return destination;
}

QCoro::Task<QString> AttachmentStorage::createAudioFilePath() const
{
    const QString folder = ensureSubDir(QStringLiteral("audio"));
    co_return QDir(folder).filePath(uniqueName(QStringLiteral("audio_"), QStringLiteral(".m4a")));
}

bool AttachmentStorage::isStoredAttachment(const QString &path) const
{
    // The column's path is data from the file (or a backup): links and ".."
    // are resolved before it is compared with the attachments folder, so
    // nothing outside that folder is ever deleted through it.
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || info.isDir())
        return false;
    const QString root = QFileInfo(m_root).canonicalFilePath();
    const QString file = info.canonicalFilePath();
    return !root.isEmpty() && !file.isEmpty() && file.startsWith(root + QLatin1Char('/'));
}

QCoro::Task<> AttachmentStorage::deleteAttachment(std::optional<QString> path) const
{
    if (path && isStoredAttachment(*path))
        QFile::remove(*path);
    co_return;
}

} // namespace quillery
