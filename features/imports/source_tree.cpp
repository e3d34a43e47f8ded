// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/imports/source_tree.h"

#include "features/backup/archive_entry_stream.h"
#include "features/backup/archive_reader.h"
#include "features/backup/byte_stream.h"
#include "features/backup/backup_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <limits>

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
    // The one file `only` of the folder, when given, without looking at the rest.
    FolderTree(const QString &folder, qsizetype maxFiles, const QString &only = QString())
        : m_root(QDir(folder).canonicalPath())
    {
        if (m_root.isEmpty())
            failSource(QCoreApplication::translate("Backup", "The folder %1 cannot be read.").arg(folder));
        if (!only.isEmpty()) {
            const QFileInfo info(m_root + QLatin1Char('/') + only);
            if (!info.isFile() || info.isSymLink())
                failSource(QCoreApplication::translate("Backup", "%1 cannot be read.").arg(only));
            m_files.append(only);
            return;
        }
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

// A tar archive (Joplin's JEX is one), read in place: its headers are read
// once for the names, sizes and places of its files, and a file is read
// from its place when asked for. Only plain files are taken; links and
// devices are not.
class TarTree final : public SourceTree {
public:
    TarTree(const QString &path, qsizetype maxFiles)
        : m_path(path)
    {
        QFile archive(path);
        if (!archive.open(QIODevice::ReadOnly))
            failSource(QCoreApplication::translate("Backup", "%1 cannot be read.").arg(path));
        const qint64 total = archive.size();
        qint64 at = 0;
        QString longName;
        QString paxName;
        while (at + 512 <= total) {
            archive.seek(at);
            const QByteArray header = archive.read(512);
            if (header.size() < 512)
                break;
            // Two empty blocks end the archive.
            if (header.count('\0') == 512)
                break;
            const qint64 size = octal(header.mid(124, 12));
            if (size < 0 || at + 512 + size > total)
                failSource(QCoreApplication::translate("Backup", "%1 is not a whole archive.").arg(path));
            const char type = header.at(156);
            const qint64 data = at + 512;
            at = data + ((size + 511) / 512) * 512;
            if (type == 'L' || type == 'x') {
                // The next file's long name, as GNU tar or a pax header gives it.
                if (size > 64 * 1024)
                    failSource(QCoreApplication::translate("Backup", "%1 is not a whole archive.").arg(path));
                archive.seek(data);
                const QByteArray extra = archive.read(size);
                if (type == 'L') {
                    longName
                        = QString::fromUtf8(extra.left(extra.indexOf('\0') < 0 ? extra.size() : extra.indexOf('\0')));
                } else {
                    for (const QByteArray &record : extra.split('\n')) {
                        const qsizetype key = record.indexOf(" path=");
                        if (key >= 0)
                            paxName = QString::fromUtf8(record.mid(key + 6));
                    }
                }
                continue;
            }
            QString name = !longName.isEmpty() ? longName : !paxName.isEmpty() ? paxName : nameOf(header);
            longName.clear();
            paxName.clear();
            if (type != '0' && type != '\0')
                continue;
            if (name.startsWith(QLatin1String("./")))
                name.remove(0, 2);
            // Only names that stay inside the archive are ever looked up.
            if (const auto clean = resolve(QString(), name); clean && *clean == name && !m_entries.contains(name)) {
                m_entries.insert(name, {data, size});
                m_files.append(name);
                if (m_files.size() > maxFiles)
                    failSource(
                        QCoreApplication::translate("Backup", "The archive holds more than %1 files.").arg(maxFiles));
            }
        }
        m_files.sort();
    }

    qint64 size(const QString &name) const override { return m_entries.value(name).size; }

    QByteArray read(const QString &name, qint64 limit) const override
    {
        const auto stream = this->stream(name, limit);
        QByteArray bytes(m_entries.value(name).size, Qt::Uninitialized);
        qint64 got = 0;
        while (got < bytes.size()) {
            const qint64 step = stream->read(bytes.data() + got, bytes.size() - got);
            if (step <= 0)
                break;
            got += step;
        }
        bytes.truncate(got);
        return bytes;
    }

    std::unique_ptr<ByteStream> stream(const QString &name, qint64 limit) const override
    {
        const Entry entry = entryOf(name);
        if (entry.size > limit) {
            const QLocale english(QLocale::English);
            failSource(QCoreApplication::translate(
                "Backup", "The export's file %1 is too large to import (%2; the largest Quillery takes is %3).")
                           .arg(name, english.formattedDataSize(entry.size), english.formattedDataSize(limit)));
        }
        auto file = std::make_unique<QFile>(m_path);
        if (!file->open(QIODevice::ReadOnly) || !file->seek(entry.offset))
            failSource(QCoreApplication::translate("Backup", "%1 cannot be read.").arg(name));
        return std::make_unique<SliceStream>(std::move(file), entry.size, name);
    }

    void extract(
        const QString &name, const QString &destination, qint64 limit, const std::atomic<bool> *stop) const override
    {
        const auto input = stream(name, limit);
        QFile target(destination);
        if (!target.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            failSource(QCoreApplication::translate("Backup", "The attachments folder cannot be written."));
        QByteArray chunk(1 << 20, Qt::Uninitialized);
        for (qint64 got; (got = input->read(chunk.data(), chunk.size())) > 0;) {
            if (stop && stop->load())
                failSource(QCoreApplication::translate("Backup", "Import cancelled."));
            if (target.write(chunk.constData(), got) != got)
                failSource(QCoreApplication::translate("Backup", "The attachments folder cannot be written: %1")
                               .arg(target.errorString()));
        }
        if (!target.flush())
            failSource(QCoreApplication::translate("Backup", "The attachments folder cannot be written: %1")
                           .arg(target.errorString()));
    }

    std::optional<qint64> modifiedSeconds(const QString &) const override { return std::nullopt; }

private:
    struct Entry {
        qint64 offset = 0;
        qint64 size = 0;
    };
    // A slice of the archive: one file's bytes and no more.
    class SliceStream final : public ByteStream {
    public:
        SliceStream(std::unique_ptr<QFile> file, qint64 size, QString name)
            : m_file(std::move(file))
            , m_left(size)
            , m_name(std::move(name))
        {
        }
        qint64 read(char *into, qint64 size) override
        {
            const qint64 got = m_file->read(into, std::min(size, m_left));
            if (got < 0)
                failSource(QCoreApplication::translate("Backup", "%1 cannot be read.").arg(m_name));
            m_left -= got;
            return got;
        }

    private:
        std::unique_ptr<QFile> m_file;
        qint64 m_left;
        QString m_name;
    };

    static qint64 octal(const QByteArray &field)
    {
        qint64 value = 0;
        bool any = false;
        for (const char c : field) {
            if (c == '\0' || c == ' ') {
                if (any)
                    break;
                continue;
            }
            if (c < '0' || c > '7' || value > (std::numeric_limits<qint64>::max() >> 4))
                return -1;
            value = value * 8 + (c - '0');
            any = true;
        }
        return value;
    }
    static QString nameOf(const QByteArray &header)
    {
        const auto field = [&](qsizetype at, qsizetype size) {
            const QByteArray bytes = header.mid(at, size);
            const qsizetype end = bytes.indexOf('\0');
            return QString::fromUtf8(end < 0 ? bytes : bytes.left(end));
        };
        const QString name = field(0, 100);
        // A ustar archive keeps a long name's folders apart.
        const QString prefix = header.mid(257, 5) == "ustar" ? field(345, 155) : QString();
        return prefix.isEmpty() ? name : prefix + QLatin1Char('/') + name;
    }
    Entry entryOf(const QString &name) const
    {
        const auto found = m_entries.constFind(name);
        if (found == m_entries.cend())
            failSource(QCoreApplication::translate("Backup", "The export names %1, which is not in it.").arg(name));
        return *found;
    }

    QString m_path;
    QHash<QString, Entry> m_entries;
};

bool looksLikeTar(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 512)
        return false;
    const QByteArray header = file.read(512);
    return header.mid(257, 5) == "ustar";
}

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
    if (looksLikeTar(path))
        return std::make_unique<TarTree>(path, maxFiles);
    auto folder = std::make_unique<FolderTree>(info.absolutePath(), maxFiles);
    folder->m_picked = info.fileName();
    return folder;
}

std::unique_ptr<SourceTree> SourceTree::openAlone(const QString &file)
{
    const QFileInfo info(file);
    if (!info.isFile() || looksLikeZip(file) || looksLikeTar(file))
        return nullptr;
    auto alone = std::make_unique<FolderTree>(info.absolutePath(), 1, info.fileName());
    alone->m_picked = info.fileName();
    return alone;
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
