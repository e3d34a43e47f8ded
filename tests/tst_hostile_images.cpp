// SPDX-License-Identifier: GPL-3.0-or-later
// Damaged and hostile picture files in the real photo view: each one ends in
// the failure frame (or shows what decoded, for a file cut short, as browsers
// do), never crashes, and never takes more memory than the decode limit lets
// a picture take.
#include "tests/support/test_support.h"
#include "tests/support/ui_support.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <zlib.h>

#include <unistd.h>

using namespace quillery;
using namespace quillery::test;

namespace {

// Travels through the data table as an int. Either leaves open whether the picture shows, but the
// view must still settle on the picture or one of the two messages.
enum class Outcome { Fails, Missing, Shows, Either };

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The varied pixels keep the encoded files long, so cuts at 200 bytes or at half the length fall
// well before the end.
QImage sample()
{
    QImage image(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    }
    return image;
}

void appendBigEndian(QByteArray &bytes, quint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(char((value >> shift) & 0xff));
}

// The length field counts the data alone, while the checksum covers the type and the data, so the
// two are joined before crc32 runs. Empty data, as for IEND, gives a length of 0.
QByteArray pngChunk(const char *type, const QByteArray &data)
{
    QByteArray chunk;
    appendBigEndian(chunk, quint32(data.size()));
    const QByteArray typed = QByteArray(type) + data;
    chunk += typed;
    appendBigEndian(chunk, quint32(crc32(0, reinterpret_cast<const Bytef *>(typed.constData()), uInt(typed.size()))));
    return chunk;
}

// A valid grey PNG of side x side pixels, all black: about a megabyte on
// disk for 30000 pixels a side, 900 MB once decoded.
QByteArray pngBomb(quint32 side)
{
    QByteArray header;
    appendBigEndian(header, side);
    appendBigEndian(header, side);
    header += QByteArray::fromHex("0800000000"); // 8-bit grey, deflate, no filter choice, no interlace
    z_stream stream{};
    deflateInit(&stream, 1);
    const QByteArray row(int(side) + 1, '\0');
    QByteArray compressed;
    QByteArray out(1 << 20, Qt::Uninitialized);
    for (quint32 y = 0; y <= side; ++y) {
        const bool last = y == side;
        stream.next_in = last ? nullptr : reinterpret_cast<Bytef *>(const_cast<char *>(row.constData()));
        stream.avail_in = last ? 0 : uInt(row.size());
        do {
            stream.next_out = reinterpret_cast<Bytef *>(out.data());
            stream.avail_out = uInt(out.size());
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            compressed.append(out.constData(), out.size() - qsizetype(stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return QByteArray::fromHex("89504e470d0a1a0a") + pngChunk("IHDR", header) + pngChunk("IDAT", compressed)
        + pngChunk("IEND", {});
}

// An animated GIF of `frames` red 4 x 4 frames, looping.
QByteArray manyFrameGif(int frames)
{
    QByteArray gif = QByteArray("GIF89a") + QByteArray::fromHex("04000400f00000ff0000000000");
    gif += QByteArray::fromHex("21ff0b") + "NETSCAPE2.0" + QByteArray::fromHex("0301000000");
    const QByteArray frame = QByteArray::fromHex("21f90400020000002c0000000004000400000204848f090500");
    for (int i = 0; i < frames; ++i)
        gif += frame;
    return gif + ';';
}

// Writes a 54-byte header and 16 bytes of pixel data whatever size is claimed, so the file is 70
// bytes long. A negative height keeps its two's complement bits in the cast: -5 becomes
// 0xfffffffb.
QByteArray bmpHeader(qint32 width, qint32 height)
{
    QByteArray bmp("BM");
    auto le32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i)
            bmp.append(char((v >> (8 * i)) & 0xff));
    };
    le32(54 + 16);
    le32(0);
    le32(54);
    le32(40);
    le32(quint32(width));
    le32(quint32(height));
    bmp += QByteArray::fromHex("01001800"); // one plane, 24 bits
    le32(0);
    le32(16);
    le32(2835);
    le32(2835);
    le32(0);
    le32(0);
    return bmp + QByteArray(16, '\x7f');
}

// Reads the high-water mark of resident memory, in kB, from Linux's process status. It does not
// fall when memory is freed, so a short spike during decoding is still visible afterwards. Gives 0
// if the line is not found.
qint64 peakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

} // namespace

class TestHostileImages : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object, so files written by the data function are still there when
    // the rows run.
    QTemporaryDir m_dir;
    qint64 m_peakAtStart = 0;

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }

private Q_SLOTS:
    void initTestCase() { m_peakAtStart = peakResidentKb(); }

    void eachEndsInAFrameWithoutCrashing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("outcome");
        const QByteArray jpeg = encoded(sample(), "JPG");
        const QByteArray png = encoded(sample(), "PNG");
        const QByteArray gif = manyFrameGif(3);
        QByteArray corruptJpeg = jpeg;
        for (qsizetype i = corruptJpeg.size() / 3; i < corruptJpeg.size() - 2; i += 7)
            corruptJpeg[i] = char(0xff);
        QByteArray badCrcPng = png;
        badCrcPng[29] = char(badCrcPng[29] ^ 0x55); // inside IHDR's checksum

        QTest::newRow("truncated JPEG") << write(QStringLiteral("cut.jpg"), jpeg.left(jpeg.size() / 2))
                                        << int(Outcome::Either);
        QTest::newRow("JPEG header only") << write(QStringLiteral("head.jpg"), jpeg.left(200)) << int(Outcome::Either);
        QTest::newRow("corrupt JPEG") << write(QStringLiteral("corrupt.jpg"), corruptJpeg) << int(Outcome::Either);
        QTest::newRow("truncated PNG") << write(QStringLiteral("cut.png"), png.left(png.size() / 2))
                                       << int(Outcome::Either);
        QTest::newRow("PNG with a bad header checksum")
            << write(QStringLiteral("crc.png"), badCrcPng) << int(Outcome::Fails);
        QTest::newRow("truncated GIF") << write(QStringLiteral("cut.gif"), gif.left(12)) << int(Outcome::Fails);
        QTest::newRow("BMP of 100000 x 100000")
            << write(QStringLiteral("huge.bmp"), bmpHeader(100000, 100000)) << int(Outcome::Fails);
        QTest::newRow("BMP of no size") << write(QStringLiteral("empty.bmp"), bmpHeader(0, -5)) << int(Outcome::Fails);
        QTest::newRow("PNG of 30000 x 30000")
            << write(QStringLiteral("bomb.png"), pngBomb(30000)) << int(Outcome::Fails);
        QTest::newRow("GIF of 5000 frames")
            << write(QStringLiteral("frames.gif"), manyFrameGif(5000)) << int(Outcome::Shows);
        QTest::newRow("zero bytes") << write(QStringLiteral("zero.jpg"), {}) << int(Outcome::Fails);
        QTest::newRow("text named .jpg") << write(QStringLiteral("text.jpg"), "just some words\n")
                                         << int(Outcome::Fails);
        QDir(m_dir.path()).mkpath(QStringLiteral("folder.png"));
        QTest::newRow("a folder named .png") << m_dir.filePath(QStringLiteral("folder.png")) << int(Outcome::Missing);
        const QString locked = write(QStringLiteral("locked.png"), png);
        QFile::setPermissions(locked, {});
        // Permissions do not stop the superuser, so the file shows.
        QTest::newRow("unreadable file") << locked << int(geteuid() == 0 ? Outcome::Shows : Outcome::Fails);
    }

    void eachEndsInAFrameWithoutCrashing()
    {
        QFETCH(QString, path);
        QFETCH(int, outcome);
        QmlScreen screen;
        const QByteArray qml = "import QtQuick\n"
                               "import Quillery.Notes.Views\n"
                               "Item {\n"
                               "    property alias path: photo.path\n"
                               "    readonly property Item photo: photo\n"
                               "    AttachmentImage { id: photo; width: 300; maxHeight: 320 }\n"
                               "}\n";
        QVERIFY2(screen.show(
                     QUrl(QStringLiteral("qrc:/hostile.qml")), {{QStringLiteral("path"), path}}, QSize(400, 400), qml),
            qPrintable(screen.error()));
        QQuickItem *photo = qobject_cast<QQuickItem *>(screen.root()->property("photo").value<QObject *>());
        const QString failed = QStringLiteral("Could not open image");
        const QString missing = QStringLiteral("Image unavailable");
        QVERIFY(waitUntil([&] { return photo->property("settled").toBool(); }, 30000));
        const bool shown = photo->property("isShown").toBool();
        QVERIFY(shown || showsText(screen.root(), failed) || showsText(screen.root(), missing));
        switch (Outcome(outcome)) {
        case Outcome::Fails:
            QVERIFY2(!shown && showsText(screen.root(), failed), "the failure frame was not shown");
            break;
        case Outcome::Missing:
            QVERIFY2(!shown && showsText(screen.root(), missing), "the missing frame was not shown");
            break;
        case Outcome::Shows:
            QVERIFY2(shown, "the picture was not shown");
            break;
        case Outcome::Either:
            break;
        }
        // Nothing decoded beyond the limit a picture may take (plus the
        // window and the test's own files).
        const qint64 grownMb = (peakResidentKb() - m_peakAtStart) / 1024;
        QVERIFY2(grownMb < QImageReader::allocationLimit() + 200,
            qPrintable(QStringLiteral("peak grew by %1 MB").arg(grownMb)));
    }
};

QTEST_MAIN(TestHostileImages)
#include "tst_hostile_images.moc"
