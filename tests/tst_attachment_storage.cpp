// SPDX-License-Identifier: GPL-3.0-or-later
// Attachment files: names, folders, byte-for-byte copies and silent deletion.
#include "features/notes/model/attachment_storage.h"
#include "tests/support/fake_directories.h"
#include "tests/support/test_support.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace quillery;
using namespace quillery::test;

namespace {

// Saves, names and deletes attachment files through AttachmentStorage, then looks at the disk to
// see what happened. Before each test a new temporary folder becomes the app's root by way of a
// FakeDirectories service, so the calls under test must come after that step. Source files lie in
// a second temporary folder that stays for the whole run. Stored names are matched against
// patterns built around this version 4 UUID, whose third group starts with 4 and whose fourth
// starts with 8, 9, a or b.
const QString kUuid = QStringLiteral("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestAttachmentStorage : public QObject {
    Q_OBJECT

private:
    // Worked out at each call, because init() gives every test another m_dir. The path has to
    // agree with the documents folder FakeDirectories makes from the same root, or the folder
    // comparisons fail.
    QString documents() const { return QDir(m_dir->path()).filePath(QStringLiteral("documents")); }
    QString images() const { return QDir(documents()).filePath(QStringLiteral("attachments/images")); }

    // m_sources is shared by the tests, so a repeated name overwrites the earlier file. The file
    // closes when this returns, which puts the bytes on disk before saveImage() reads them.
    QString writeSource(const QString &name, const QByteArray &bytes)
    {
        const QString path = QDir(m_sources.path()).filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }

    QByteArray pngBytes()
    {
        QImage image(7, 5, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // Trailing bytes a decoder would drop: a copy must keep them.
        return bytes + QByteArray("trailing-metadata");
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_directories = std::make_shared<FakeDirectories>(m_dir->path());
    }

    void extensionRule_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("extension");
        QTest::newRow("upper case kept") << "/x/Holiday.PNG"
                                         << ".PNG";
        QTest::newRow("last dot") << "/x/archive.tar.gz"
                                  << ".gz";
        QTest::newRow("none") << "/x/photo"
                              << "";
        QTest::newRow("leading dot only") << "/x/.hidden"
                                          << "";
        QTest::newRow("dot in folder only") << "/x.y/photo"
                                            << "";
        QTest::newRow("trailing dot") << "/x/photo."
                                      << ".";
    }

    void extensionRule()
    {
        QFETCH(QString, path);
        QFETCH(QString, extension);
        QCOMPARE(AttachmentStorage::extensionOf(path), extension);
    }

    void savesAPickedFileByteForByte()
    {
        const QByteArray bytes = pngBytes();
        const QString source = writeSource(QStringLiteral("Holiday.PNG"), bytes);
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        const QString stored = await(storage().saveImage(PickedFile::onDisk(source)));
        const qint64 after = QDateTime::currentMSecsSinceEpoch();

        QCOMPARE(QFileInfo(stored).absolutePath(), images());
        const QRegularExpression name(QStringLiteral("^img_(\\d+)_%1\\.PNG$").arg(kUuid));
        const auto match = name.match(QFileInfo(stored).fileName());
        QVERIFY2(match.hasMatch(), qPrintable(stored));
        QVERIFY(match.captured(1).toLongLong() >= before && match.captured(1).toLongLong() <= after);
        QCOMPARE(readAll(stored), bytes);
        QVERIFY(QFileInfo(stored).isAbsolute());
    }

    void namesWithoutExtensionAndMemoryBytesGetJpg()
    {
        const QString noExtension
            = await(storage().saveImage(PickedFile::onDisk(writeSource(QStringLiteral("photo"), "raw"))));
        QVERIFY(noExtension.endsWith(QStringLiteral(".jpg")));
        QCOMPARE(readAll(noExtension), QByteArray("raw"));

        const QByteArray bytes = pngBytes();
        const QString fromMemory = await(storage().saveImage(PickedFile::inMemory(bytes)));
        QVERIFY(QRegularExpression(QStringLiteral("/img_\\d+_%1\\.jpg$").arg(kUuid)).match(fromMemory).hasMatch());
        QCOMPARE(readAll(fromMemory), bytes);
    }

    void twoStoresOfOneFileGetTwoNames()
    {
        const QString source = writeSource(QStringLiteral("a.gif"), "GIF89a");
        const QString first = await(storage().saveImage(PickedFile::onDisk(source)));
        const QString second = await(storage().saveImage(PickedFile::onDisk(source)));
        QVERIFY(first != second);
        QVERIFY(QFile::exists(first) && QFile::exists(second));
    }

    void audioPathsAreNewAndNotCreated()
    {
        const QString first = await(storage().createAudioFilePath());
        const QString second = await(storage().createAudioFilePath());
        QVERIFY(first != second);
        const QRegularExpression name(QStringLiteral("^audio_\\d+_%1\\.m4a$").arg(kUuid));
        QVERIFY(name.match(QFileInfo(first).fileName()).hasMatch());
        QCOMPARE(QFileInfo(first).absolutePath(), QDir(documents()).filePath(QStringLiteral("attachments/audio")));
        QVERIFY(QFileInfo(QFileInfo(first).absolutePath()).isDir());
        QVERIFY(!QFile::exists(first) && !QFile::exists(second));
    }

    void foldersRemovedByHandAreMadeAgain()
    {
        await(storage().saveImage(PickedFile::inMemory("x")));
        QVERIFY(QDir(QDir(documents()).filePath(QStringLiteral("attachments"))).removeRecursively());
        const QString stored = await(storage().saveImage(PickedFile::inMemory("y")));
        QVERIFY(QFile::exists(stored));
        QCOMPARE(QFileInfo(stored).absolutePath(), images());
    }

    void deletionIsSilent()
    {
        const QString stored = await(storage().saveImage(PickedFile::inMemory("z")));
        await(storage().deleteAttachment(stored));
        QVERIFY(!QFile::exists(stored));
        await(storage().deleteAttachment(stored)); // already gone
        await(storage().deleteAttachment(std::nullopt)); // none
        await(storage().deleteAttachment(images())); // a folder is never deleted
        QVERIFY(QFileInfo(images()).isDir());
    }

    void onlyFilesInTheAttachmentsFolderAreDeleted_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a file elsewhere") << "elsewhere";
        QTest::newRow("a way out through ..") << "dots";
        QTest::newRow("a link in the folder to a file elsewhere") << "link";
    }

    void onlyFilesInTheAttachmentsFolderAreDeleted()
    {
        QFETCH(QString, kind);
        await(storage().saveImage(PickedFile::inMemory("makes the folders")));
        const QString outside = QDir(m_sources.path()).filePath(QStringLiteral("precious.txt"));
        QFile file(outside);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep me");
        file.close();

        QString column = outside;
        if (kind == QLatin1String("dots")) {
            column = QDir(images()).filePath(QDir(images()).relativeFilePath(outside));
            QVERIFY(column.contains(QLatin1String("..")));
        } else if (kind == QLatin1String("link")) {
            column = QDir(images()).filePath(QStringLiteral("img_link.png"));
            QVERIFY(QFile::link(outside, column));
        }
        QVERIFY(!storage().isStoredAttachment(column));
        await(storage().deleteAttachment(column));
        QVERIFY(QFile::exists(outside));
    }

    void aMissingSourceFailsTheStore()
    {
        QVERIFY_THROWS_EXCEPTION(AttachmentStorageError,
            await(
                storage().saveImage(PickedFile::onDisk(QDir(m_sources.path()).filePath(QStringLiteral("gone.png"))))));
    }

private:
    AttachmentStorage storage() const { return AttachmentStorage::in(*m_directories); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::shared_ptr<FakeDirectories> m_directories;
    QTemporaryDir m_sources;
};

QTEST_GUILESS_MAIN(TestAttachmentStorage)
#include "tst_attachment_storage.moc"
