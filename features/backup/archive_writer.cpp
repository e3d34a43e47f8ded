// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/backup/archive_writer.h"

#include <QCoreApplication>
#include <QBuffer>
#include <QFile>

#include <zip.h>
#include <zlib.h>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

namespace quillery {

namespace {

constexpr qint64 kWriteChunk = 256 * 1024;

[[noreturn]] void failWith(ErrorKind kind, const QString &text)
{
    throw BackupError(kind, text.toStdString());
}

QString describe(zip_error_t *error)
{
    return QString::fromUtf8(zip_error_strerror(error));
}

QString describe(zip *archive)
{
    return QString::fromUtf8(zip_strerror(archive));
}

// What the ZIP library takes as a source: one callback given a command,
// and the error of the last failed command. Errors and the final free are
// answered here; the rest goes to the derived class's handle().
template <class Derived>
class ZipSourceBase {
public:
    ZipSourceBase() { zip_error_init(&m_error); }
    ~ZipSourceBase() { zip_error_fini(&m_error); }
    ZipSourceBase(const ZipSourceBase &) = delete;
    ZipSourceBase &operator=(const ZipSourceBase &) = delete;

    // The function given to libzip, with state being the Derived object passed along with it. The
    // call is resolved at compile time, so no virtual method is needed; Derived befriends this
    // base because its handle() is private.
    static zip_int64_t call(void *state, void *data, zip_uint64_t length, zip_source_cmd_t command)
    {
        auto *self = static_cast<Derived *>(state);
        switch (command) {
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&self->m_error, data, length);
        // The object deletes itself here when libzip lets go of the source. Nothing else may
        // delete it once the source has been created.
        case ZIP_SOURCE_FREE:
            delete self;
            return 0;
        default:
            return self->handle(data, length, command);
        }
    }

protected:
    // Records the error and returns the -1 that libzip takes as failure, so a command can end with
    // "return fail(...)". libzip fetches the details afterwards with ZIP_SOURCE_ERROR.
    zip_int64_t fail(int code, int system)
    {
        zip_error_set(&m_error, code, system);
        return -1;
    }

    zip_error_t m_error;
};

// Hands the ZIP library an entry that is deflated already, at zlib's level 0:
// stored blocks, still method 8. Photos and voice notes do not shrink under
// deflate, and its fastest compressing level runs at a few per cent of the
// disk's speed on them; stored blocks are written at copy speed. The library
// takes data whose method matches the entry's as it is, so the checksum and
// size of the original bytes are reported here once they are all read.
class StoredDeflateSource : public ZipSourceBase<StoredDeflateSource> {
public:
    // The buffer and the deflate state are made when the library opens the
    // entry and freed when it closes it: the library opens entries one at a
    // time as it writes the archive, but keeps every source until the end,
    // so what a source holds between the two is held once per file.
    explicit StoredDeflateSource(std::unique_ptr<QIODevice> input)
        : m_input(std::move(input))
    {
    }
    ~StoredDeflateSource() { end(); }

private:
    friend class ZipSourceBase<StoredDeflateSource>;

    zip_int64_t handle(void *data, zip_uint64_t length, zip_source_cmd_t command)
    {
        switch (command) {
        case ZIP_SOURCE_OPEN:
            return open();
        case ZIP_SOURCE_READ:
            return read(static_cast<Bytef *>(data), length);
        case ZIP_SOURCE_CLOSE:
            end();
            m_input->close();
            std::vector<char>().swap(m_buffer);
            return 0;
        case ZIP_SOURCE_STAT: {
            auto *stat = static_cast<zip_stat_t *>(data);
            stat->valid |= ZIP_STAT_COMP_METHOD | ZIP_STAT_SIZE;
            stat->comp_method = ZIP_CM_DEFLATE;
            stat->size = zip_uint64_t(m_finished ? m_read : m_input->size());
            if (m_finished) {
                stat->valid |= ZIP_STAT_CRC | ZIP_STAT_COMP_SIZE;
                stat->crc = zip_uint32_t(m_crc);
                stat->comp_size = m_stream.total_out;
            }
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            return fail(ZIP_ER_OPNOTSUPP, 0);
        }
    }

    zip_int64_t open()
    {
        if (!m_input->isOpen() && !m_input->open(QIODevice::ReadOnly))
            return fail(ZIP_ER_OPEN, errno);
        m_input->seek(0);
        end();
        m_buffer.resize(size_t(kWriteChunk));
        m_stream = z_stream{};
        if (deflateInit2(&m_stream, 0, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            return fail(ZIP_ER_ZLIB, 0);
        m_deflating = true;
        m_crc = crc32(0L, Z_NULL, 0);
        m_read = 0;
        m_inputDone = false;
        m_finished = false;
        return 0;
    }

    // Fills the output buffer completely unless the stream ends first. Input is taken a chunk at a
    // time, and whatever deflate has not consumed waits in m_buffer for the next call.
    zip_int64_t read(Bytef *out, zip_uint64_t length)
    {
        if (m_finished)
            return 0;
        m_stream.next_out = out;
        m_stream.avail_out = uInt(std::min<zip_uint64_t>(length, std::numeric_limits<uInt>::max()));
        while (m_stream.avail_out > 0) {
            if (m_stream.avail_in == 0 && !m_inputDone) {
                const qint64 got = m_input->read(m_buffer.data(), qint64(m_buffer.size()));
                if (got < 0)
                    return fail(ZIP_ER_READ, errno);
                if (got == 0)
                    m_inputDone = true;
                // Checksum and count cover the original bytes, taken as they are read and before
                // deflate wraps them.
                m_crc = crc32_z(m_crc, reinterpret_cast<const Bytef *>(m_buffer.data()), size_t(got));
                m_read += got;
                m_stream.next_in = reinterpret_cast<Bytef *>(m_buffer.data());
                m_stream.avail_in = uInt(got);
            }
            // Z_FINISH is repeated until deflate answers Z_STREAM_END. If the output fills up
            // first, the loop ends and the next read carries on with Z_FINISH, since m_inputDone
            // stays set.
            const int status = deflate(&m_stream, m_inputDone ? Z_FINISH : Z_NO_FLUSH);
            if (status == Z_STREAM_END) {
                m_finished = true;
                break;
            }
            // Z_BUF_ERROR says only that this round could make no progress; the next one brings
            // more input or the loop ends for lack of room.
            if (status != Z_OK && status != Z_BUF_ERROR)
                return fail(ZIP_ER_ZLIB, 0);
        }
        return zip_int64_t(m_stream.next_out - out);
    }

    // Called from open, close and the destructor; the flag keeps deflateEnd to streams that were
    // set up and not yet released.
    void end()
    {
        if (m_deflating)
            deflateEnd(&m_stream);
        m_deflating = false;
    }

    // A QBuffer or a QFile. A QBuffer does not own its bytes, so those must outlive this source.
    std::unique_ptr<QIODevice> m_input;
    std::vector<char> m_buffer;
    z_stream m_stream{};
    bool m_deflating = false;
    bool m_inputDone = false;
    bool m_finished = false;
    uLong m_crc = 0;
    qint64 m_read = 0;
};

// Where the ZIP library writes the archive. The library hands over a few
// kilobytes at a time, and a system call for each made writing a gigabyte
// take seconds; they are gathered here into large writes. The kernel is told
// to start writing each stretch to disk at once, so the flush before the
// archive is put in place finds little left to do.
class ArchiveFileSink : public ZipSourceBase<ArchiveFileSink> {
public:
    explicit ArchiveFileSink(QString path)
        : m_path(std::move(path))
    {
        m_buffer.reserve(kSinkBuffer);
    }
    // Closes a descriptor left open when the archive was neither committed nor rolled back.
    ~ArchiveFileSink()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

private:
    friend class ZipSourceBase<ArchiveFileSink>;

    static constexpr size_t kSinkBuffer = 1024 * 1024;
    static constexpr qint64 kWritebackStep = 8 * 1024 * 1024;

    zip_int64_t handle(void *data, zip_uint64_t length, zip_source_cmd_t command)
    {
        switch (command) {
        case ZIP_SOURCE_STAT:
            // A new archive every time: nothing to read first.
            return fail(ZIP_ER_READ, ENOENT);
        case ZIP_SOURCE_BEGIN_WRITE:
            m_fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (m_fd < 0)
                return fail(ZIP_ER_OPEN, errno);
            m_position = m_bufferStart = m_end = m_hinted = 0;
            m_buffer.clear();
            return 0;
        case ZIP_SOURCE_WRITE:
            return write(static_cast<const char *>(data), length);
        case ZIP_SOURCE_SEEK_WRITE: {
            if (!flush())
                return -1;
            const zip_int64_t to
                = zip_source_seek_compute_offset(zip_uint64_t(m_position), zip_uint64_t(m_end), data, length, &m_error);
            if (to < 0)
                return -1;
            m_position = m_bufferStart = qint64(to);
            return 0;
        }
        case ZIP_SOURCE_TELL_WRITE:
            return m_position;
        case ZIP_SOURCE_COMMIT_WRITE: {
            if (!flush())
                return -1;
            const int closing = ::close(m_fd);
            m_fd = -1;
            return closing == 0 ? 0 : fail(ZIP_ER_WRITE, errno);
        }
        case ZIP_SOURCE_ROLLBACK_WRITE:
        case ZIP_SOURCE_REMOVE:
            if (m_fd >= 0)
                ::close(m_fd);
            m_fd = -1;
            ::unlink(QFile::encodeName(m_path).constData());
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return ZIP_SOURCE_SUPPORTS_WRITABLE;
        default:
            // Reading the archive back is never asked of a new one.
            return fail(ZIP_ER_OPNOTSUPP, 0);
        }
    }

    // Appends to the buffer while keeping to one rule: the buffer covers the file from
    // m_bufferStart up to m_position. With m_bufferStart 4096 and 1000 bytes held, the position is
    // 5096; 200 more bytes move it to 5296. Anything that does not join on is preceded by a flush.
    zip_int64_t write(const char *data, zip_uint64_t length)
    {
        if (m_bufferStart + qint64(m_buffer.size()) != m_position && !flush())
            return -1;
        if (m_buffer.empty())
            m_bufferStart = m_position;
        m_buffer.insert(m_buffer.end(), data, data + length);
        m_position += qint64(length);
        // The furthest point written. Going back to fill in a header moves m_position but must not
        // shrink this, as seeks from the end rely on it.
        m_end = std::max(m_end, m_position);
        if (m_buffer.size() >= kSinkBuffer && !flush())
            return -1;
        return zip_int64_t(length);
    }

    bool flush()
    {
        size_t done = 0;
        while (done < m_buffer.size()) {
            const ssize_t wrote
                = ::pwrite(m_fd, m_buffer.data() + done, m_buffer.size() - done, off_t(m_bufferStart + qint64(done)));
            if (wrote < 0 && errno == EINTR)
                continue;
            if (wrote <= 0) {
                fail(ZIP_ER_WRITE, wrote < 0 ? errno : ENOSPC);
                return false;
            }
            done += size_t(wrote);
        }
        m_buffer.clear();
        m_bufferStart = m_position;
        if (m_end - m_hinted >= kWritebackStep) {
            ::sync_file_range(m_fd, m_hinted, m_end - m_hinted, SYNC_FILE_RANGE_WRITE);
            m_hinted = m_end;
        }
        return true;
    }

    QString m_path;
    int m_fd = -1;
    std::vector<char> m_buffer;
    // File offset of the first byte in m_buffer.
    qint64 m_bufferStart = 0;
    // Where the next byte from libzip goes, whether or not earlier ones have been flushed.
    qint64 m_position = 0;
    qint64 m_end = 0;
    qint64 m_hinted = 0;
};

} // namespace

ArchiveWriter::ArchiveWriter(const QString &path, const QDateTime &time)
    : m_path(path)
{
    zip_error_t details;
    zip_error_init(&details);
    auto *sink = new ArchiveFileSink(path);
    zip_source_t *destination = zip_source_function_create(&ArchiveFileSink::call, sink, &details);
    if (!destination)
        delete sink;
    else
        m_archive = zip_open_from_source(destination, ZIP_CREATE | ZIP_TRUNCATE, &details);
    if (!m_archive) {
        if (destination)
            zip_source_free(destination);
        const QString text = describe(&details);
        zip_error_fini(&details);
        failWith(ErrorKind::BackupNotSaved,
            QCoreApplication::translate("Backup", "Could not create %1: %2").arg(path, text));
    }
    zip_error_fini(&details);
    // DOS fields in local time, two-second steps.
    const QDate date = time.date();
    const QTime clock = time.time();
    m_dosTime = quint16((clock.hour() << 11) | (clock.minute() << 5) | (clock.second() / 2));
    m_dosDate = quint16(((std::max(date.year(), 1980) - 1980) << 9) | (date.month() << 5) | date.day());
}

ArchiveWriter::~ArchiveWriter()
{
    if (m_archive)
        zip_discard(m_archive);
}

qint64 ArchiveWriter::add(const QString &name, zip_source_t *source)
{
    const QByteArray utf8 = name.toUtf8();
    qint64 index = m_indexByName.value(name, -1);
    if (index >= 0) {
        if (zip_file_replace(m_archive, zip_uint64_t(index), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            failWith(ErrorKind::BackupNotSaved,
                QCoreApplication::translate("Backup", "Could not add %1: %2").arg(name, describe(m_archive)));
        }
    } else {
        index = zip_file_add(m_archive, utf8.constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            failWith(ErrorKind::BackupNotSaved,
                QCoreApplication::translate("Backup", "Could not add %1: %2").arg(name, describe(m_archive)));
        }
        m_indexByName.insert(name, index);
    }
    const auto at = zip_uint64_t(index);
    // zlib's default level, named: the library's own default is the slowest,
    // level 9. Level 0 comes from the stored-deflate source, as the library
    // cannot ask zlib for it.
    if (zip_set_file_compression(m_archive, at, ZIP_CM_DEFLATE, 6) < 0
        || zip_file_set_dostime(m_archive, at, m_dosTime, m_dosDate, 0) < 0
        || zip_file_set_external_attributes(m_archive, at, 0, ZIP_OPSYS_UNIX, zip_uint32_t(0100644) << 16) < 0) {
        failWith(ErrorKind::BackupNotSaved,
            QCoreApplication::translate("Backup", "Could not set up %1: %2").arg(name, describe(m_archive)));
    }
    return index;
}

// Returns null when the source cannot be created; its state is deleted here then, as libzip has
// not taken it. The caller turns the null into an error.
zip_source_t *ArchiveWriter::storedSource(std::unique_ptr<QIODevice> input)
{
    auto *state = new StoredDeflateSource(std::move(input));
    zip_source_t *source = zip_source_function(m_archive, &StoredDeflateSource::call, state);
    if (!source)
        delete state;
    return source;
}

void ArchiveWriter::addBytes(const QString &name, QByteArray bytes, Level level)
{
    // The library reads the buffer when the archive is closed; it lives here until then.
    m_buffers.push_back(std::make_unique<QByteArray>(std::move(bytes)));
    const QByteArray &kept = *m_buffers.back();
    zip_source_t *source = level == Level::Fastest
        ? storedSource(std::make_unique<QBuffer>(const_cast<QByteArray *>(&kept)))
        : zip_source_buffer(m_archive, kept.constData(), zip_uint64_t(kept.size()), 0);
    if (!source)
        failWith(ErrorKind::BackupNotSaved,
            QCoreApplication::translate("Backup", "Could not add %1: %2").arg(name, describe(m_archive)));
    add(name, source);
}

void ArchiveWriter::addFile(const QString &name, const QString &path, Level level)
{
    zip_source_t *source = level == Level::Fastest
        ? storedSource(std::make_unique<QFile>(path))
        : zip_source_file(m_archive, QFile::encodeName(path).constData(), 0, -1);
    if (!source)
        failWith(ErrorKind::BackupNotSaved,
            QCoreApplication::translate("Backup", "Could not read %1: %2").arg(path, describe(m_archive)));
    add(name, source);
}

void ArchiveWriter::close(const ArchiveProgress &progress)
{
    struct Callbacks {
        const ArchiveProgress *progress;
        bool stopped = false;
    } callbacks{&progress};
    if (progress) {
        zip_register_progress_callback_with_state(
            m_archive, 0.005,
            [](zip_t *, double done, void *state) {
                auto *c = static_cast<Callbacks *>(state);
                if (!(*c->progress)(done))
                    c->stopped = true;
            },
            nullptr, &callbacks);
        zip_register_cancel_callback_with_state(
            m_archive, [](zip_t *, void *state) { return static_cast<Callbacks *>(state)->stopped ? 1 : 0; }, nullptr,
            &callbacks);
    }
    if (zip_close(m_archive) < 0) {
        const QString text = callbacks.stopped ? QStringLiteral("stopped") : describe(m_archive);
        zip_discard(m_archive);
        m_archive = nullptr;
        QFile::remove(m_path);
        failWith(ErrorKind::BackupNotSaved,
            QCoreApplication::translate("Backup", "Could not write %1: %2").arg(m_path, text));
    }
    m_archive = nullptr;
    m_buffers.clear();
    markNamesUtf8(m_path);
}

namespace {

// ZIP stores numbers with the low byte first: the bytes 50 4b read as 0x4b50.
quint16 le16(const uchar *p)
{
    return quint16(p[0] | (p[1] << 8));
}
quint32 le32(const uchar *p)
{
    // Each byte is widened before it is shifted, so a top byte of 0x80 or more does not run into
    // the sign bit of an int.
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}
quint64 le64(const uchar *p)
{
    return quint64(le32(p)) | (quint64(le32(p + 4)) << 32);
}

} // namespace

void markNamesUtf8(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        failWith(ErrorKind::BackupNotSaved,
            QCoreApplication::translate("Backup", "Could not finish %1: %2").arg(path, file.errorString()));
    const qint64 size = file.size();
    // The end-of-central-directory record: at the end, as no comment is written.
    const qint64 tailSize = std::min<qint64>(size, 22 + 20 + 56);
    file.seek(size - tailSize);
    const QByteArray tail = file.read(tailSize);
    const auto *t = reinterpret_cast<const uchar *>(tail.constData());
    const qint64 eocd = tailSize - 22;
    if (eocd < 0 || le32(t + eocd) != 0x06054b50)
        failWith(ErrorKind::BackupNotSaved,
            QCoreApplication::translate("Backup", "Could not finish %1: no central directory.").arg(path));
    quint64 entries = le16(t + eocd + 10);
    quint64 directorySize = le32(t + eocd + 12);
    quint64 directoryOffset = le32(t + eocd + 16);
    if (eocd >= 20 && le32(t + eocd - 20) == 0x07064b50) {
        // Zip64: the real values are in the Zip64 end record.
        const quint64 zip64End = le64(t + eocd - 20 + 8);
        file.seek(qint64(zip64End));
        const QByteArray record = file.read(56);
        const auto *r = reinterpret_cast<const uchar *>(record.constData());
        if (record.size() != 56 || le32(r) != 0x06064b50)
            failWith(ErrorKind::BackupNotSaved,
                QCoreApplication::translate("Backup", "Could not finish %1: bad Zip64 record.").arg(path));
        entries = le64(r + 32);
        directorySize = le64(r + 40);
        directoryOffset = le64(r + 48);
    }
    file.seek(qint64(directoryOffset));
    QByteArray directory = file.read(qint64(directorySize));
    if (quint64(directory.size()) != directorySize)
        failWith(ErrorKind::BackupNotSaved,
            QCoreApplication::translate("Backup", "Could not finish %1: short central directory.").arg(path));
    auto *d = reinterpret_cast<uchar *>(directory.data());
    qint64 at = 0;
    for (quint64 i = 0; i < entries; ++i) {
        if (at + 46 > directory.size() || le32(d + at) != 0x02014b50)
            failWith(ErrorKind::BackupNotSaved,
                QCoreApplication::translate("Backup", "Could not finish %1: bad central header.").arg(path));
        const quint16 flags = le16(d + at + 8) | 0x0800;
        d[at + 8] = uchar(flags & 0xff);
        d[at + 9] = uchar(flags >> 8);
        const quint16 nameLength = le16(d + at + 28);
        const quint16 extraLength = le16(d + at + 30);
        const quint16 commentLength = le16(d + at + 32);
        quint64 localOffset = le32(d + at + 42);
        if (localOffset == 0xFFFFFFFFu) {
            // In the Zip64 extra field, after the sizes that are also escaped.
            qint64 extra = at + 46 + nameLength;
            const qint64 extraEnd = extra + extraLength;
            while (extra + 4 <= extraEnd) {
                const quint16 id = le16(d + extra);
                const quint16 length = le16(d + extra + 2);
                if (id == 0x0001) {
                    qint64 field = extra + 4;
                    if (le32(d + at + 24) == 0xFFFFFFFFu)
                        field += 8;
                    if (le32(d + at + 20) == 0xFFFFFFFFu)
                        field += 8;
                    localOffset = le64(d + field);
                    break;
                }
                extra += 4 + length;
            }
        }
        std::array<uchar, 2> localFlags{};
        file.seek(qint64(localOffset) + 6);
        if (file.read(reinterpret_cast<char *>(localFlags.data()), 2) != 2)
            failWith(ErrorKind::BackupNotSaved,
                QCoreApplication::translate("Backup", "Could not finish %1: bad local header.").arg(path));
        const quint16 local = le16(localFlags.data()) | 0x0800;
        localFlags = {uchar(local & 0xff), uchar(local >> 8)};
        file.seek(qint64(localOffset) + 6);
        file.write(reinterpret_cast<const char *>(localFlags.data()), 2);
        at += 46 + nameLength + extraLength + commentLength;
    }
    file.seek(qint64(directoryOffset));
    if (file.write(directory) != directory.size() || !file.flush())
        failWith(ErrorKind::BackupNotSaved,
            QCoreApplication::translate("Backup", "Could not finish %1: %2").arg(path, file.errorString()));
}

} // namespace quillery
