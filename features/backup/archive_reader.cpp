// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/backup/archive_reader.h"

#include "features/backup/backup_format.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <zip.h>
#include <zlib.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>

namespace quillery {

namespace {

constexpr qint64 kReadChunk = 256 * 1024;

[[noreturn]] void invalidArchive(const QString &text)
{
    throw BackupError(ErrorKind::BackupInvalid, text.toStdString());
}

[[noreturn]] void damaged(const QString &entry, const QString &what)
{
    //: %1 is an entry of the backup ("notes.json"), %2 what is wrong with it ("is cut short").
    invalidArchive(QCoreApplication::translate("Backup", "The backup is damaged: %1 %2.").arg(entry, what));
}

QString methodName(int method)
{
    switch (method) {
    case 1:
        return QStringLiteral("Shrink");
    case 6:
        return QStringLiteral("Implode");
    case 9:
        return QStringLiteral("Deflate64");
    case 12:
        return QStringLiteral("BZIP2");
    case 14:
        return QStringLiteral("LZMA");
    case 93:
        return QStringLiteral("Zstandard");
    case 95:
        return QStringLiteral("XZ");
    case 98:
        return QStringLiteral("PPMd");
    default:
        return QStringLiteral("method %1").arg(method);
    }
}

// The words for what the ZIP library met while reading an entry. Its own
// messages name files and states that mislead here ("No such file" for an
// archive that is right there), so only its code is used.
[[noreturn]] void failedReading(const ArchiveEntry &entry, int code)
{
    switch (code) {
    case ZIP_ER_CRC:
        damaged(entry.name, QCoreApplication::translate("Backup", "does not match its checksum"));
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
        invalidArchive(QCoreApplication::translate(
            "Backup", "The backup's entry %1 is encrypted; Quillery imports only backups without a password.")
                           .arg(entry.name));
    case ZIP_ER_COMPNOTSUPP:
        invalidArchive(QCoreApplication::translate(
            "Backup", "The backup's entry %1 is compressed with a method Quillery cannot read (%2).")
                           .arg(entry.name, methodName(entry.method)));
    case ZIP_ER_MEMORY:
        invalidArchive(
            QCoreApplication::translate("Backup", "There is not enough memory to read the backup's entry %1.")
                .arg(entry.name));
    case ZIP_ER_EOF:
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
        damaged(entry.name, QCoreApplication::translate("Backup", "is cut short"));
    case ZIP_ER_COMPRESSED_DATA:
    case ZIP_ER_ZLIB:
        damaged(entry.name, QCoreApplication::translate("Backup", "holds corrupt compressed data"));
    default:
        damaged(entry.name,
            QCoreApplication::translate("Backup", "has a header that does not match the archive's table of contents"));
    }
}

// Reads the start of the file: is it a ZIP archive that lost its end, or no
// ZIP archive at all?
bool startsLikeZip(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(4);
    return head == QByteArray("PK\x03\x04", 4) || head == QByteArray("PK\x05\x06", 4)
        || head == QByteArray("PK\x07\x08", 4);
}

// Whether a ZIP archive's table of contents names the backup's manifest.
// The table is at the file's end; its last 16 MB hold that of any backup
// Quillery writes, which lists the manifest first.
bool namesManifest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    constexpr qint64 tail = qint64(16) * 1024 * 1024;
    if (file.size() > tail)
        file.seek(file.size() - tail);
    return file.readAll().contains(backup_format::manifestEntry.toUtf8());
}

[[noreturn]] void failedOpening(const QString &path, int code, int system)
{
    switch (code) {
    case ZIP_ER_NOZIP:
        if (QFileInfo(path).size() == 0)
            invalidArchive(QCoreApplication::translate("Backup", "The file is empty; it is not a Quillery backup."));
        if (startsLikeZip(path))
            invalidArchive(QCoreApplication::translate(
                "Backup", "The backup is damaged: the file is cut short and its table of contents is missing."));
        invalidArchive(QCoreApplication::translate("Backup", "The file is not a Quillery backup (not a ZIP archive)."));
    case ZIP_ER_INCONS:
        // A ZIP archive of something else is not called a damaged backup.
        if (!namesManifest(path))
            invalidArchive(
                QCoreApplication::translate("Backup", "The file is a ZIP archive but not a Quillery backup."));
        invalidArchive(QCoreApplication::translate(
            "Backup", "The backup is damaged: its table of contents does not match its entries."));
    case ZIP_ER_MULTIDISK:
        invalidArchive(QCoreApplication::translate(
            "Backup", "The backup is split over several files; Quillery imports a backup kept in one file."));
    case ZIP_ER_NOENT:
        // The library says so also of a file whose archive names entries it
        // lacks; a file that is there is damaged, not missing.
        if (QFileInfo::exists(path))
            invalidArchive(QCoreApplication::translate(
                "Backup", "The backup is damaged: its table of contents names entries that are not there."));
        invalidArchive(QCoreApplication::translate("Backup", "The file %1 does not exist.").arg(path));
    case ZIP_ER_OPEN:
        invalidArchive(QCoreApplication::translate("Backup", "The file %1 cannot be opened: %2.")
                           .arg(path, QString::fromLocal8Bit(std::strerror(system))));
    case ZIP_ER_MEMORY:
        invalidArchive(QCoreApplication::translate("Backup", "There is not enough memory to read the backup."));
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_EOF:
        invalidArchive(QCoreApplication::translate("Backup", "The backup is damaged: the file is cut short."));
    default:
        invalidArchive(
            QCoreApplication::translate("Backup", "The backup is damaged: its table of contents cannot be read."));
    }
}

} // namespace

// Stored and deflated entries, the only kinds a backup is written with: their
// raw bytes are read and inflated here in large steps (the library's own path
// goes through buffers of a few kilobytes), with the same checks: never past
// the declared size, and the length and checksum at the end.
class RawEntryStream final : public ArchiveEntryStream {
public:
    RawEntryStream(const ArchiveReader &reader, ArchiveEntry entry)
        : ArchiveEntryStream(std::move(entry))
        , m_reader(reader)
        , m_input(static_cast<size_t>(kReadChunk))
    {
        m_deflated = m_entry.method == ZIP_CM_DEFLATE;
        {
            const std::lock_guard<std::mutex> locked(m_reader.m_lock);
            m_file = zip_fopen_index(m_reader.m_archive, zip_uint64_t(m_entry.index), ZIP_FL_COMPRESSED);
            if (!m_file)
                failedReading(m_entry, zip_error_code_zip(zip_get_error(m_reader.m_archive)));
        }
        if (m_deflated && inflateInit2(&m_stream, -MAX_WBITS) != Z_OK) {
            close();
            failedReading(m_entry, ZIP_ER_MEMORY);
        }
        m_inflating = m_deflated;
        m_sum = crc32(0L, Z_NULL, 0);
    }
    ~RawEntryStream() override { close(); }

    qint64 read(char *into, qint64 size) override
    {
        if (m_done || size <= 0)
            return 0;
        const qint64 got = m_deflated ? inflateSome(into, size) : copySome(into, size);
        m_total += got;
        if (m_total > m_entry.size)
            damaged(m_entry.name, QCoreApplication::translate("Backup", "holds more data than its header says"));
        m_sum = crc32_z(m_sum, reinterpret_cast<const Bytef *>(into), size_t(got));
        if (got == 0)
            finish();
        return got;
    }

private:
    // Reads the next raw bytes of the entry, holding the lock for this one call, so streams on
    // other threads can get their turn between chunks. The failure code is taken while the lock is
    // still held, and the lock is released when failedReading throws.
    qint64 fetch(char *into, qint64 size)
    {
        const std::lock_guard<std::mutex> locked(m_reader.m_lock);
        const zip_int64_t got = zip_fread(m_file, into, zip_uint64_t(size));
        if (got < 0)
            failedReading(m_entry, zip_error_code_zip(zip_file_get_error(m_file)));
        return got;
    }

    qint64 copySome(char *into, qint64 size)
    {
        // At most the declared size is asked for, so a lying entry is caught
        // one byte past it.
        return fetch(into, std::min(size, m_entry.size - m_total + 1));
    }

    qint64 inflateSome(char *into, qint64 size)
    {
        m_stream.next_out = reinterpret_cast<Bytef *>(into);
        m_stream.avail_out = uInt(std::min<qint64>(size, std::numeric_limits<uInt>::max()));
        while (m_stream.avail_out > 0 && !m_ended) {
            if (m_stream.avail_in == 0 && !m_inputDone) {
                const qint64 got = fetch(m_input.data(), qint64(m_input.size()));
                m_inputDone = got == 0;
                m_stream.next_in = reinterpret_cast<Bytef *>(m_input.data());
                m_stream.avail_in = uInt(got);
            }
            const int status = ::inflate(&m_stream, Z_NO_FLUSH);
            if (status == Z_STREAM_END) {
                m_ended = true;
            } else if (status == Z_BUF_ERROR && m_inputDone) {
                damaged(m_entry.name, QCoreApplication::translate("Backup", "is cut short"));
            } else if (status == Z_MEM_ERROR) {
                failedReading(m_entry, ZIP_ER_MEMORY);
            } else if (status != Z_OK && status != Z_BUF_ERROR) {
                damaged(m_entry.name, QCoreApplication::translate("Backup", "holds corrupt compressed data"));
            }
            // Whatever came out is handed over before more is inflated.
            if (m_stream.avail_out < uInt(std::min<qint64>(size, std::numeric_limits<uInt>::max())))
                break;
        }
        return qint64(reinterpret_cast<char *>(m_stream.next_out) - into);
    }

    void finish()
    {
        m_done = true;
        if (m_total != m_entry.size)
            damaged(m_entry.name, QCoreApplication::translate("Backup", "is cut short"));
        if (quint32(m_sum) != m_entry.crc)
            damaged(m_entry.name, QCoreApplication::translate("Backup", "does not match its checksum"));
    }

    // Called by the destructor and by a failing constructor, so it releases just what was acquired
    // and clears the marks, which makes a second call harmless. inflateEnd touches this stream's
    // own state and needs no lock; zip_fclose works on the shared archive and does.
    void close()
    {
        if (m_inflating)
            inflateEnd(&m_stream);
        m_inflating = false;
        if (m_file) {
            const std::lock_guard<std::mutex> locked(m_reader.m_lock);
            zip_fclose(m_file);
            m_file = nullptr;
        }
    }

    // Borrowed, not owned: even the destructor uses the reader's lock.
    const ArchiveReader &m_reader;
    zip_file_t *m_file = nullptr;
    std::vector<char> m_input;
    z_stream m_stream{};
    bool m_deflated = false;
    bool m_inflating = false;
    // Three separate ends: m_inputDone when no compressed bytes are left, m_ended when inflate met
    // its end marker, and m_done when the closing checks have started.
    bool m_inputDone = false;
    bool m_ended = false;
    bool m_done = false;
    // Uncompressed bytes produced so far, compared with the declared size after each step and
    // again at the end.
    qint64 m_total = 0;
    uLong m_sum = 0;
};

// Other methods the library can decode (bzip2, and more where it was built
// with them): its own reading, which checks the checksum, with the declared
// size enforced here.
class DecodedEntryStream final : public ArchiveEntryStream {
public:
    // Flag 0 asks the library for decoded bytes, where RawEntryStream asks for the raw ones. If
    // opening fails the constructor throws and no destructor runs, so the destructor can count on
    // a valid m_file.
    DecodedEntryStream(const ArchiveReader &reader, ArchiveEntry entry)
        : ArchiveEntryStream(std::move(entry))
        , m_reader(reader)
    {
        const std::lock_guard<std::mutex> locked(m_reader.m_lock);
        m_file = zip_fopen_index(m_reader.m_archive, zip_uint64_t(m_entry.index), 0);
        if (!m_file)
            failedReading(m_entry, zip_error_code_zip(zip_get_error(m_reader.m_archive)));
    }
    ~DecodedEntryStream() override
    {
        const std::lock_guard<std::mutex> locked(m_reader.m_lock);
        zip_fclose(m_file);
    }

    qint64 read(char *into, qint64 size) override
    {
        if (m_done || size <= 0)
            return 0;
        zip_int64_t got = 0;
        {
            const std::lock_guard<std::mutex> locked(m_reader.m_lock);
            got = zip_fread(m_file, into, zip_uint64_t(std::min(size, m_entry.size - m_total + 1)));
            if (got < 0)
                failedReading(m_entry, zip_error_code_zip(zip_file_get_error(m_file)));
        }
        m_total += got;
        if (m_total > m_entry.size)
            damaged(m_entry.name, QCoreApplication::translate("Backup", "holds more data than its header says"));
        if (got == 0) {
            m_done = true;
            if (m_total != m_entry.size)
                damaged(m_entry.name, QCoreApplication::translate("Backup", "is cut short"));
        }
        return got;
    }

private:
    const ArchiveReader &m_reader;
    zip_file_t *m_file = nullptr;
    bool m_done = false;
    qint64 m_total = 0;
};

ArchiveReader::ArchiveReader(const QString &path)
{
    int code = 0;
    // No consistency check of local against central headers: it refuses sound
    // archives (data descriptors, Zip64 extras written by other tools). Each
    // entry's read checks its own length and checksum instead.
    m_archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!m_archive)
        failedOpening(path, code, errno);

    const zip_int64_t count = zip_get_num_entries(m_archive, 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(m_archive, zip_uint64_t(index), ZIP_FL_ENC_GUESS, &stat) < 0
            || !(stat.valid & ZIP_STAT_NAME)) {
            zip_discard(m_archive);
            m_archive = nullptr;
            invalidArchive(
                QCoreApplication::translate("Backup", "The backup is damaged: its table of contents cannot be read."));
        }
        const QString name = QString::fromUtf8(stat.name);
        // Folders carry nothing a backup reads; zip and other tools add them.
        if (name.endsWith(QLatin1Char('/')))
            continue;
        if (m_byName.contains(name)) {
            zip_discard(m_archive);
            m_archive = nullptr;
            invalidArchive(
                QCoreApplication::translate("Backup", "The backup is damaged: it holds two entries named %1.")
                    .arg(name));
        }
        ArchiveEntry entry;
        entry.name = name;
        entry.index = index;
        const auto clamp = [](zip_uint64_t value) {
            return qint64(std::min<zip_uint64_t>(value, zip_uint64_t(std::numeric_limits<qint64>::max())));
        };
        entry.size = (stat.valid & ZIP_STAT_SIZE) ? clamp(stat.size) : 0;
        entry.compressedSize = (stat.valid & ZIP_STAT_COMP_SIZE) ? clamp(stat.comp_size) : 0;
        entry.crc = (stat.valid & ZIP_STAT_CRC) ? stat.crc : 0;
        entry.method = (stat.valid & ZIP_STAT_COMP_METHOD) ? stat.comp_method : ZIP_CM_STORE;
        entry.encrypted = (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE;
        m_byName.insert(name, entry);
    }
}

ArchiveReader::~ArchiveReader()
{
    if (m_archive)
        zip_discard(m_archive);
}

std::optional<ArchiveEntry> ArchiveReader::find(const QString &name) const
{
    const auto it = m_byName.constFind(name);
    if (it == m_byName.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<QString> ArchiveReader::unreadableReason(const ArchiveEntry &entry)
{
    if (entry.encrypted)
        return QCoreApplication::translate(
            "Backup", "The backup's entry %1 is encrypted; Quillery imports only backups without a password.")
            .arg(entry.name);
    if (entry.method != ZIP_CM_STORE && entry.method != ZIP_CM_DEFLATE
        && !zip_compression_method_supported(entry.method, 0)) {
        return QCoreApplication::translate(
            "Backup", "The backup's entry %1 is compressed with a method Quillery cannot read (%2).")
            .arg(entry.name, methodName(entry.method));
    }
    return std::nullopt;
}

std::unique_ptr<ArchiveEntryStream> ArchiveReader::open(const QString &name, qint64 limit) const
{
    const std::optional<ArchiveEntry> entry = find(name);
    if (!entry)
        invalidArchive(QCoreApplication::translate("Backup", "The backup has no entry %1.").arg(name));
    if (const auto reason = unreadableReason(*entry))
        invalidArchive(*reason);
    if (entry->size > limit) {
        invalidArchive(QCoreApplication::translate("Backup", "The backup's entry %1 is too large to import (%2).")
                           .arg(name, QLocale(QLocale::English).formattedDataSize(entry->size)));
    }
    if (entry->method == ZIP_CM_STORE || entry->method == ZIP_CM_DEFLATE)
        return std::make_unique<RawEntryStream>(*this, *entry);
    return std::make_unique<DecodedEntryStream>(*this, *entry);
}

QByteArray ArchiveReader::read(const QString &name, qint64 limit) const
{
    const auto stream = open(name, limit);
    QByteArray bytes;
    bytes.reserve(qsizetype(stream->entry().size));
    std::vector<char> buffer(static_cast<size_t>(kReadChunk));
    for (;;) {
        const qint64 got = stream->read(buffer.data(), qint64(buffer.size()));
        if (got == 0)
            break;
        bytes.append(buffer.data(), got);
    }
    return bytes;
}

void ArchiveReader::extract(
    const QString &name, const QString &destination, qint64 limit, const std::atomic<bool> *stop) const
{
    const auto stream = open(name, limit);
    const int fd = ::open(QFile::encodeName(destination).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    auto failed = [&](int code) {
        throw BackupError(ErrorKind::AttachmentNotStored,
            QCoreApplication::translate("Backup", "Could not write %1: %2")
                .arg(destination, QString::fromLocal8Bit(std::strerror(code)))
                .toStdString());
    };
    if (fd < 0)
        failed(errno);
    std::unique_ptr<int, void (*)(int *)> closing(new int(fd), [](int *descriptor) {
        ::close(*descriptor);
        delete descriptor;
    });
    std::vector<char> buffer(static_cast<size_t>(kReadChunk));
    for (;;) {
        if (stop && stop->load())
            throw BackupError(
                ErrorKind::BackupInvalid, QCoreApplication::translate("Backup", "Import cancelled.").toStdString());
        qint64 size = stream->read(buffer.data(), qint64(buffer.size()));
        if (size == 0)
            break;
        const char *data = buffer.data();
        while (size > 0) {
            const ssize_t wrote = ::write(fd, data, size_t(size));
            if (wrote < 0 && errno == EINTR)
                continue;
            if (wrote <= 0)
                failed(wrote < 0 ? errno : ENOSPC);
            data += wrote;
            size -= wrote;
        }
    }
    // The disk starts on this file while the next one is read; the caller
    // waits for it once for all the files.
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
}

QStringList ArchiveReader::names() const
{
    QStringList names = m_byName.keys();
    names.sort();
    return names;
}

} // namespace quillery
