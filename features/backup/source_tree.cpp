// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/backup/source_tree.h"

#include "features/backup/archive_entry_stream.h"
#include "features/backup/archive_reader.h"
#include "features/backup/byte_stream.h"
#include "features/backup/backup_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocale>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>

namespace quillery {

namespace {

[[noreturn]] void failSource(const QString &message)
{
    throw BackupError(ErrorKind::BackupInvalid, message.toStdString());
}

// A file of a folder, read in order.
class FileStream final : public ByteStream {
public:
    FileStream(std::unique_ptr<QFile> file, QString name)
        : m_file(std::move(file))
        , m_name(std::move(name))
    {
    }
    qint64 read(char *into, qint64 size) override
    {
        const qint64 got = m_file->read(into, size);
        if (got < 0)
            failSource(QCoreApplication::translate("Backup", "%1 cannot be read.").arg(m_name));
        return got;
    }

private:
    std::unique_ptr<QFile> m_file;
    QString m_name;
};

class FolderTree final : public SourceTree {
public:
    FolderTree(const QString &folder, qsizetype maxFiles)
        : m_root(QDir(folder).canonicalPath())
    {
        if (m_root.isEmpty())
            failSource(QCoreApplication::translate("Backup", "The folder %1 cannot be read.").arg(folder));
        // Links are not followed: a link could lead anywhere on the disk.
        QDirIterator found(m_root, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
        while (found.hasNext()) {
            const QString path = found.next();
            const QFileInfo info(path);
            if (info.isSymLink() || !info.isFile())
                continue;
            m_files.append(QDir(m_root).relativeFilePath(path));
            if (m_files.size() > maxFiles)
                failSource(QCoreApplication::translate(
                    "Backup", "The folder holds more than %1 files; choose the export's own folder.")
                               .arg(maxFiles));
        }
        m_files.sort();
    }

    qint64 size(const QString &name) const override { return QFileInfo(pathOf(name)).size(); }

    QByteArray read(const QString &name, qint64 limit) const override
    {
        QFile file(pathOf(name));
        if (!file.open(QIODevice::ReadOnly))
            failSource(QCoreApplication::translate("Backup", "%1 cannot be read.").arg(name));
        if (file.size() > limit)
            failSource(
                QCoreApplication::translate("Backup", "%1 is larger than %2 MB.").arg(name).arg(limit / 1000000));
        // As much as the file holds: a read of the limit would first set aside that much memory.
        QByteArray bytes = file.read(std::min(limit, file.size()) + 1);
        if (bytes.size() > limit)
            failSource(
                QCoreApplication::translate("Backup", "%1 is larger than %2 MB.").arg(name).arg(limit / 1000000));
        return bytes;
    }

    std::unique_ptr<ByteStream> stream(const QString &name, qint64 limit) const override
    {
        auto file = std::make_unique<QFile>(pathOf(name));
        if (!file->open(QIODevice::ReadOnly))
            failSource(QCoreApplication::translate("Backup", "%1 cannot be read.").arg(name));
        if (file->size() > limit)
            failSource(
                QCoreApplication::translate("Backup", "%1 is larger than %2 MB.").arg(name).arg(limit / 1000000));
        return std::make_unique<FileStream>(std::move(file), name);
    }

    void extract(
        const QString &name, const QString &destination, qint64 limit, const std::atomic<bool> *stop) const override
    {
        QFile source(pathOf(name));
        if (!source.open(QIODevice::ReadOnly))
            failSource(QCoreApplication::translate("Backup", "%1 cannot be read.").arg(name));
        if (source.size() > limit)
            failSource(
                QCoreApplication::translate("Backup", "%1 is larger than %2 MB.").arg(name).arg(limit / 1000000));
        QFile target(destination);
        if (!target.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            failSource(QCoreApplication::translate("Backup", "The attachments folder cannot be written."));
        qint64 copied = 0;
        QByteArray chunk;
        while (!(chunk = source.read(1 << 20)).isEmpty()) {
            copied += chunk.size();
            if (copied > limit)
                failSource(
                    QCoreApplication::translate("Backup", "%1 is larger than %2 MB.").arg(name).arg(limit / 1000000));
            if (stop && stop->load())
                failSource(QCoreApplication::translate("Backup", "Import cancelled."));
            if (target.write(chunk) != chunk.size())
                failSource(QCoreApplication::translate("Backup", "The attachments folder cannot be written: %1")
                               .arg(target.errorString()));
        }
        if (!target.flush())
            failSource(QCoreApplication::translate("Backup", "The attachments folder cannot be written: %1")
                           .arg(target.errorString()));
    }

    std::optional<qint64> modifiedSeconds(const QString &name) const override
    {
        const QDateTime modified = QFileInfo(pathOf(name)).lastModified();
        if (!modified.isValid())
            return std::nullopt;
        return modified.toSecsSinceEpoch();
    }

private:
    QString pathOf(const QString &name) const
    {
        if (!contains(name))
            failSource(QCoreApplication::translate("Backup", "The export names %1, which is not in it.").arg(name));
        return m_root + QLatin1Char('/') + name;
    }

    QString m_root;
};

class ZipTree final : public SourceTree {
public:
    ZipTree(const QString &path, qsizetype maxFiles)
        : m_archive(path)
    {
        for (const QString &name : m_archive.names()) {
            if (name.endsWith(QLatin1Char('/')))
                continue;
            // Only names that stay inside the archive are ever looked up.
            if (const auto clean = resolve(QString(), name); clean && *clean == name)
                m_files.append(name);
        }
        if (m_files.size() > maxFiles)
            failSource(QCoreApplication::translate("Backup", "The archive holds more than %1 files.").arg(maxFiles));
        m_files.sort();
    }

    qint64 size(const QString &name) const override
    {
        const auto entry = m_archive.find(name);
        return entry ? entry->size : 0;
    }
    QByteArray read(const QString &name, qint64 limit) const override
    {
        refuseLargerThan(name, limit);
        return m_archive.read(name, limit);
    }
    std::unique_ptr<ByteStream> stream(const QString &name, qint64 limit) const override
    {
        refuseLargerThan(name, limit);
        return m_archive.open(name, limit);
    }
    void extract(
        const QString &name, const QString &destination, qint64 limit, const std::atomic<bool> *stop) const override
    {
        refuseLargerThan(name, limit);
        m_archive.extract(name, destination, limit, stop);
    }
    std::optional<qint64> modifiedSeconds(const QString &) const override { return std::nullopt; }

private:
    // Said as a file of the export the user picked: the archive reader's own
    // words are about Quillery's backups.
    void refuseLargerThan(const QString &name, qint64 limit) const
    {
        const auto entry = m_archive.find(name);
        if (entry && entry->size > limit) {
            const QLocale english(QLocale::English);
            failSource(QCoreApplication::translate(
                "Backup", "The export's file %1 is too large to import (%2; the largest Quillery takes is %3).")
                           .arg(name, english.formattedDataSize(entry->size), english.formattedDataSize(limit)));
        }
    }

    ArchiveReader m_archive;
};

bool looksLikeZip(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(4);
    return head == QByteArray("PK\x03\x04", 4) || head == QByteArray("PK\x05\x06", 4);
}

} // namespace

std::unique_ptr<SourceTree> SourceTree::open(const QString &path, qsizetype maxFiles)
{
    const QFileInfo info(path);
    if (!info.exists())
        failSource(QCoreApplication::translate("Backup", "%1 is not there.").arg(path));
    if (info.isDir())
        return std::make_unique<FolderTree>(path, maxFiles);
    if (looksLikeZip(path))
        return std::make_unique<ZipTree>(path, maxFiles);
    return std::make_unique<FolderTree>(info.absolutePath(), maxFiles);
}

bool SourceTree::contains(const QString &name) const
{
    return std::binary_search(m_files.cbegin(), m_files.cend(), name);
}

std::optional<QString> SourceTree::resolve(const QString &from, const QString &written)
{
    QString path = written.trimmed();
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1Char('\\'))
        || path.contains(QLatin1Char('\0')))
        return std::nullopt;
    // "C:\..." or "file:..." or "https://..."
    if (path.size() > 1 && path.at(1) == QLatin1Char(':'))
        return std::nullopt;
    if (path.contains(QStringLiteral("://")))
        return std::nullopt;
    // Markdown writes spaces in links as %20.
    if (path.contains(QLatin1Char('%')))
        path = QUrl::fromPercentEncoding(path.toUtf8());
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QStringList parts = folderOf(from).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (parts.isEmpty())
                return std::nullopt;
            parts.removeLast();
            continue;
        }
        parts.append(part);
    }
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QLatin1Char('/'));
}

QString SourceTree::folderOf(const QString &name)
{
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : name.left(slash);
}

QString SourceTree::fileNameOf(const QString &name)
{
    return name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace quillery
