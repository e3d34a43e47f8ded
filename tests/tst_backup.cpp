// SPDX-License-Identifier: GPL-3.0-or-later
// The backup archive against real files: stores in temporary folders,
// archives checked by `unzip -t` and Python's zipfile, and hostile archives
// written here with Python's zipfile.
#include "data/local/app_database.h"
#include "platform/pending_answer.h"
#include "chrome/toast_model.h"
#include "features/backup/backup_importer.h"
#include "features/backup/import_export_service.h"
#include "features/backup/import_staging.h"
#include "features/notes/model/attachment_storage.h"
#include "features/settings/data_management_state.h"
#include "platform/file_selector.h"
#include "platform/package_info.h"
#include "chrome/app_services.h"
#include "platform/platform_services.h"
#include "tests/support/fixed_services.h"
#include "tests/support/fake_directories.h"
#include "tests/support/sqlite_fixture.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <optional>

using namespace quillery;
using namespace quillery::test;

namespace {

// Exports note stores to backup archives and imports them again, with SQLite stores and attachment
// files in one temporary folder. A typical test fills m_source, exports it through
// ImportExportService, has Python read the archive, imports it into m_target and compares rows and
// files. The file dialogs are replaced by selectors registered in ServiceRegistry, which answer
// with a path set beforehand or when the test says so. Damaged and foreign archives come from
// Python scripts. The program also starts itself as a separate importer process, so that an import
// can be killed half-way and then recovered.
class ScriptedFileSelector final : public FileSelector {
public:
    QCoro::Task<std::optional<QString>> openFile(QString title, QStringList extensions) override
    {
        // The request is kept as a plain string list with the extensions joined by commas, so a
        // test can compare a whole dialog call at once. No extensions at all give an empty string.
        openAsked = {title, extensions.join(QLatin1Char(','))};
        co_return std::optional<QString>(openChoice);
    }
    QCoro::Task<std::optional<QString>> saveFile(QString title, QString suggestedName, QStringList extensions) override
    {
        saveAsked = {title, suggestedName, extensions.join(QLatin1Char(','))};
        co_return std::optional<QString>(saveChoice);
    }
    // Empty stands for a cancelled dialog. The coroutines read the choice when they run, so it
    // must be set before the export or import starts.
    std::optional<QString> openChoice;
    std::optional<QString> saveChoice;
    QStringList openAsked;
    QStringList saveAsked;
};

// A file dialog the test answers when it chooses, as a person takes their time.
class HeldFileSelector final : public FileSelector {
public:
    QCoro::Task<std::optional<QString>> openFile(QString, QStringList) override
    {
        PendingAnswer answer = openAnswer;
        // Waits until the test calls give() on openAnswer. A null QVariant means the dialog was
        // cancelled and becomes nullopt; any other value is taken as the chosen path.
        co_await answer.wait();
        co_return openAnswer.value().isNull() ? std::nullopt : std::optional<QString>(openAnswer.value().toString());
    }
    QCoro::Task<std::optional<QString>> saveFile(QString, QString, QStringList) override
    {
        PendingAnswer answer = saveAnswer;
        co_await answer.wait();
        co_return saveAnswer.value().isNull() ? std::nullopt : std::optional<QString>(saveAnswer.value().toString());
    }
    PendingAnswer openAnswer;
    PendingAnswer saveAnswer;
};

// 2025-03-14 09:26:53.123456 local time.
std::chrono::system_clock::time_point exportMoment()
{
    // Read as local time, so the expected 09-26-53 in names and dates holds in whatever time zone
    // the test runs. QDateTime stops at milliseconds, hence the microseconds added after it: 123
    // ms is 123,000 µs, and 456 more give the .123456 the tests expect.
    const QDateTime local(QDate(2025, 3, 14), QTime(9, 26, 53, 123), Qt::LocalTime);
    return std::chrono::system_clock::time_point(std::chrono::microseconds(local.toMSecsSinceEpoch() * 1000 + 456));
}

// A file that cannot be opened gives an empty array, the same as an empty file, so a comparison
// with known bytes fails for a missing file.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // QVERIFY returns from this helper alone: a failed open marks the test as failed, but the
    // caller goes on with its next line.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Runs Python with the script; its standard output, or the failure.
QString python(const QString &script, const QStringList &arguments = {})
{
    QProcess process;
    process.start(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), script} + arguments);
    process.waitForFinished(60000);
    // The error text goes behind the normal output, so a Python traceback shows up in the caller's
    // failed comparison instead of getting lost.
    return QString::fromUtf8(process.readAllStandardOutput()) + QString::fromUtf8(process.readAllStandardError());
}

// Standard output as raw bytes. Decoding it as UTF-8, as python() does, would replace those random
// bytes that are not valid text.
QByteArray pythonBytes(const QString &script)
{
    QProcess process;
    process.start(QStringLiteral("python3"), {QStringLiteral("-c"), script});
    process.waitForFinished(60000);
    return process.readAllStandardOutput();
}

// Every file below `root` with its size, except the attachments folder and
// the stores: what an import must never touch.
QStringList filesOutside(const QString &root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Matched anywhere in the path, so the files SQLite keeps beside a store, such as
        // store-2.sqlite-wal, are left out too.
        if (path.contains(QStringLiteral("/attachments/")) || path.contains(QStringLiteral(".sqlite")))
            continue;
        files.append(path + QLatin1Char(' ') + QString::number(QFileInfo(path).size()));
    }
    files.sort();
    return files;
}

// The files an import left in the attachments folder below `root`.
QStringList attachmentFiles(const QString &root)
{
    // Any folder named attachments below root counts, including one a script unpacked, such as
    // crafted.quillery.d/attachments. Callers therefore compare with a list taken before the
    // import, or use a home of their own.
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.contains(QStringLiteral("/attachments/")))
            files.append(QFileInfo(path).absoluteFilePath());
    }
    files.sort();
    return files;
}

// Imports the archive in a process of its own, killed after `killAfterMs`
// (never when negative); its exit code, or -1 when killed.
int runImporter(const QString &archive, const QString &home, int killAfterMs)
{
    QProcess importer;
    importer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Starts this same program again; main() sees --import and runs runImport() instead of the
    // tests. The return codes keep the outcomes apart: -1 for killed, -2 for not started, -3 for a
    // crash without a kill, otherwise the exit code.
    importer.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--import"), archive, home});
    if (!importer.waitForStarted(10000))
        return -2;
    if (killAfterMs >= 0) {
        // The kill is the event under test: it lands at a random moment of the import.
        QTest::qSleep(killAfterMs);
        ::kill(pid_t(importer.processId()), SIGKILL);
        importer.waitForFinished(30000);
        // A process that ended before the signal came has a normal exit status, so its own exit
        // code is returned. With a random delay both outcomes are to be expected.
        return importer.exitStatus() == QProcess::CrashExit ? -1 : importer.exitCode();
    }
    importer.waitForFinished(120000);
    return importer.exitStatus() == QProcess::NormalExit ? importer.exitCode() : -3;
}

} // namespace

class TestBackup : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::shared_ptr<ScriptedFileSelector> m_files;
    PlatformServices m_platform;
    std::unique_ptr<AppDatabase> m_source;
    std::unique_ptr<AppDatabase> m_target;
    // Counts on through the whole run, so a store never opens the file of an earlier test: the
    // first test gets store-1.sqlite and store-2.sqlite, the next one store-3.sqlite and
    // store-4.sqlite.
    int m_stores = 0;

    QString path(const QString &name) const { return m_dir.filePath(name); }
    // Where this run's notes keep their photos and voice notes.
    AttachmentStorage attachments() const { return AttachmentStorage::in(m_platform); }

    std::unique_ptr<AppDatabase> newStore()
    {
        const QString file = path(QStringLiteral("store-%1.sqlite").arg(++m_stores));
        return std::make_unique<AppDatabase>(AppDatabase::connectionTo([file] { return file; }));
    }

    // A fixed clock makes the suggested file name, the entry times and exportDate predictable. The
    // temporary folder is kept apart from the rest of m_dir, so a test can tell by its being empty
    // that no half-made archive was left.
    ImportExportService::Options options() const
    {
        ImportExportService::Options options;
        options.clock = exportMoment;
        options.temporaryDirectory = path(QStringLiteral("tmp"));
        QDir().mkpath(options.temporaryDirectory);
        return options;
    }

    QString exportTo(AppDatabase &store, const QString &name)
    {
        m_files->saveChoice = path(name);
        ImportExportService service(&store, m_platform, options());
        await(service.exportData());
        return path(name);
    }

    // The timeline's texts, newest first, as the list shows them.
    static QStringList timeline(AppDatabase &store)
    {
        QStringList texts;
        for (const Note &note : await(store.getListingDesc(std::nullopt, 100000)).notes)
            texts.append(note.content);
        return texts;
    }

    ImportResult importFrom(AppDatabase &store, const QString &archive, ImportExportService::Options opts)
    {
        m_files->openChoice = archive;
        ImportExportService service(&store, m_platform, std::move(opts));
        return await(service.importData());
    }

    // The import's failure text, or "" when it did not fail.
    QString importFailure(AppDatabase &store, const QString &archive, ImportExportService::Options opts)
    {
        try {
            importFrom(store, archive, std::move(opts));
        } catch (const std::exception &error) {
            return QString::fromUtf8(error.what());
        }
        return QString();
    }

private Q_SLOTS:
    void init()
    {
        m_files = std::make_shared<ScriptedFileSelector>();
        m_platform = PlatformServices{};
        m_platform.directories = std::make_shared<FakeDirectories>(path(QStringLiteral("home")));
        m_platform.files = m_files;
        m_platform.package = std::make_shared<FixedPackageInfo>();
        m_source = newStore();
        m_target = newStore();
    }

    void cleanup()
    {
        m_source.reset();
        m_target.reset();
    }

    void roundTripBringsEverythingBack()
    {
        AppDatabase &store = *m_source;
        const qint64 work = await(store.createStack(QStringLiteral("Work")));
        const qint64 ideas = await(store.createStack(QStringLiteral("Idées 🎉")));

        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        const QString picturePath = path(QStringLiteral("originals/photo.png"));
        QDir().mkpath(path(QStringLiteral("originals")));
        QVERIFY(picture.save(picturePath));
        QByteArray audio(300 * 1024, Qt::Uninitialized);
        QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(audio.data()), audio.size() / 4);
        const QString audioPath = path(QStringLiteral("originals/voice.m4a"));
        writeFile(audioPath, audio);

        const QDateTime base(QDate(2024, 5, 1), QTime(8, 0, 0), Qt::LocalTime);
        auto add = [&](QString text, int minutes, AppDatabase::NoteFields fields) {
            return await(store.insertNote(
                PartialNote::insert(std::move(text), base.addSecs(minutes * 60), Value<QString>(fields.attachmentType),
                    Value<QString>(fields.attachmentPath), Value<qint64>(fields.attachmentDurationMs),
                    Value<qint64>(fields.stackId), Value<qint64>(fields.replyToId))));
        };
        const qint64 photo = add(
            QStringLiteral("A photo"), 1, {QStringLiteral("image"), picturePath, std::nullopt, work, std::nullopt});
        add(QStringLiteral("Café ☕ \"quoted\" 🎉"), 2, {std::nullopt, std::nullopt, std::nullopt, ideas, std::nullopt});
        add(QStringLiteral("A voice note"), 3, {QStringLiteral("audio"), audioPath, 4200, std::nullopt, std::nullopt});
        add(QStringLiteral("A reply"), 4, {std::nullopt, std::nullopt, std::nullopt, std::nullopt, photo});
        add(QStringLiteral("Its picture is gone"), 5,
            {QStringLiteral("image"), path(QStringLiteral("originals/gone.jpg")), 5, std::nullopt, std::nullopt});

        writeFile(path(QStringLiteral("backup.quillery")), "an older backup that is replaced");
        const QString archive = exportTo(store, QStringLiteral("backup.quillery"));
        QCOMPARE(m_files->saveAsked,
            (QStringList{QStringLiteral("Save Quillery Backup"),
                QStringLiteral("quillery_backup_2025-03-14T09-26-53-123456.quillery"), QStringLiteral("quillery")}));
        // The temporary archive does not stay behind.
        QVERIFY(QDir(path(QStringLiteral("tmp"))).isEmpty());

        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-t"), archive});
        QVERIFY(unzip.waitForFinished(30000));
        QVERIFY2(unzip.exitCode() == 0, unzip.readAllStandardOutput().constData());

        const QString report = python(
            QStringLiteral("\n"
                           "import sys, zipfile, json\n"
                           "z = zipfile.ZipFile(sys.argv[1])\n"
                           "for i in z.infolist():\n"
                           "    print(i.filename, i.compress_type, hex(i.flag_bits), oct(i.external_attr >> 16), "
                           "i.date_time, i.is_dir(), len(i.comment), len(i.extra))\n"
                           "print(z.read('manifest.json').decode())\n"
                           "notes = z.read('notes.json').decode()\n"
                           "print('compact', '\\n' not in notes and ', ' not in notes and '\": ' not in notes)\n"
                           "print('raw', 'Café ☕' in notes)\n"
                           "print('notes', len(json.loads(notes)), 'stacks', len(json.loads(z.read('stacks.json'))))\n"
                           "print('comment', len(z.comment))\n"
                           ""),
            {archive});
        const QString entry = QStringLiteral(" 8 0x800 0o100644 (2025, 3, 14, 9, 26, 52) False 0 0\n");
        const QString expected = QStringLiteral("manifest.json") + entry + QStringLiteral("notes.json") + entry
            + QStringLiteral("stacks.json") + entry + QStringLiteral("attachments/voice.m4a") + entry
            + QStringLiteral("attachments/photo.png") + entry
            + QStringLiteral(
                "{\"appVersion\":\"1.0.0\",\"schemaVersion\":4,\"exportDate\":\"2025-03-14T09:26:53.123456\"}")
            + QStringLiteral("\ncompact True\nraw True\nnotes 5 stacks 2\ncomment 0\n");
        QCOMPARE(report, expected);

        const QDateTime beforeImport = QDateTime::currentDateTime().addSecs(-1);
        const QStringList attachmentsBefore = attachmentFiles(m_dir.path());
        QCOMPARE(importFrom(*m_target, archive, options()), (ImportResult{false, 2, 5}));

        const QList<NoteStack> stacks = await(m_target->getAllStacks());
        QCOMPARE(stacks.size(), 2);
        QStringList names;
        for (const NoteStack &stack : stacks) {
            names.append(stack.name);
            QVERIFY(stack.createdAt() >= beforeImport.addSecs(-1));
        }
        names.sort();
        QCOMPARE(names, (QStringList{QStringLiteral("Idées 🎉"), QStringLiteral("Work")}));
        auto stackNamed = [&](const QString &name) {
            for (const NoteStack &stack : stacks) {
                if (stack.name == name)
                    return stack.id;
            }
            return qint64(-1);
        };

        QHash<QString, Note> byText;
        for (const Note &note : await(m_target->getAllNotesDesc()))
            byText.insert(note.content, note);
        QCOMPARE(byText.size(), 5);
        for (const Note &original : await(store.getAllNotesDesc()))
            QCOMPARE(byText.value(original.content).createdAtMs, original.createdAtMs);

        const Note restoredPhoto = byText.value(QStringLiteral("A photo"));
        QCOMPARE(restoredPhoto.stackId, std::optional<qint64>(stackNamed(QStringLiteral("Work"))));
        QCOMPARE(restoredPhoto.attachmentType, std::optional<QString>(QStringLiteral("image")));
        QVERIFY(restoredPhoto.attachmentPath->endsWith(QStringLiteral(".jpg")));
        QVERIFY(restoredPhoto.attachmentPath->contains(QStringLiteral("/attachments/images/")));
        QCOMPARE(fileBytes(*restoredPhoto.attachmentPath), fileBytes(picturePath));
        QCOMPARE(byText.value(QStringLiteral("Café ☕ \"quoted\" 🎉")).stackId,
            std::optional<qint64>(stackNamed(QStringLiteral("Idées 🎉"))));

        const Note restoredVoice = byText.value(QStringLiteral("A voice note"));
        QVERIFY(restoredVoice.attachmentPath->endsWith(QStringLiteral(".m4a")));
        QVERIFY(restoredVoice.attachmentPath->contains(QStringLiteral("/attachments/audio/")));
        QCOMPARE(fileBytes(*restoredVoice.attachmentPath), audio);
        QCOMPARE(restoredVoice.attachmentDurationMs, std::optional<qint64>(4200));
        // The photo's extracted copy became the stored picture; no scratch file stays.
        QStringList restored = attachmentsBefore;
        restored << QFileInfo(*restoredPhoto.attachmentPath).absoluteFilePath()
                 << QFileInfo(*restoredVoice.attachmentPath).absoluteFilePath();
        restored.sort();
        QCOMPARE(attachmentFiles(m_dir.path()), restored);

        QCOMPARE(byText.value(QStringLiteral("A reply")).replyToId, std::optional<qint64>(restoredPhoto.id));
        const Note gone = byText.value(QStringLiteral("Its picture is gone"));
        QCOMPARE(gone.attachmentType, std::nullopt);
        QCOMPARE(gone.attachmentPath, std::nullopt);
        QCOMPARE(gone.attachmentDurationMs, std::optional<qint64>(5));

        // A second import doubles everything; equal stack names are not merged.
        QCOMPARE(importFrom(*m_target, archive, options()), (ImportResult{false, 2, 5}));
        QCOMPARE(await(m_target->getAllStacks()).size(), 4);
        QCOMPARE(await(m_target->getAllNotesDesc()).size(), 10);
    }

    void oneEntryPerFileNameWithTheLaterFilesBytes()
    {
        writeFile(path(QStringLiteral("a/same.m4a")), "bytes of the newer note");
        writeFile(path(QStringLiteral("b/same.m4a")), "bytes of the older note");
        writeFile(path(QStringLiteral("b/other.m4a")), "another file");
        writeFile(path(QStringLiteral("b/empty.jpg")), QByteArray());
        const QDateTime base(QDate(2024, 5, 1), QTime(8, 0, 0), Qt::LocalTime);
        auto add = [&](const QString &text, int minutes, const QString &file) {
            await(m_source->insertNote(PartialNote::insert(text, base.addSecs(minutes * 60),
                Value<QString>(QStringLiteral("audio")), Value<QString>(path(file)))));
        };
        add(QStringLiteral("newest"), 3, QStringLiteral("a/same.m4a"));
        add(QStringLiteral("middle"), 2, QStringLiteral("b/other.m4a"));
        add(QStringLiteral("oldest"), 1, QStringLiteral("b/same.m4a"));
        add(QStringLiteral("an empty photo"), 0, QStringLiteral("b/empty.jpg"));
        const QString archive = exportTo(*m_source, QStringLiteral("same.quillery"));
        // Notes go newest first, so the oldest note's file is the later one.
        const QString report
            = python(QStringLiteral("import sys, zipfile\n"
                                    "z = zipfile.ZipFile(sys.argv[1])\n"
                                    "print([i.filename for i in z.infolist()][3:], z.read('attachments/same.m4a'),\n"
                                    "      z.read('attachments/empty.jpg'), z.testzip())\n"),
                {archive});
        QCOMPARE(report,
            QStringLiteral("['attachments/same.m4a', 'attachments/other.m4a', 'attachments/empty.jpg'] "
                           "b'bytes of the older note' b'' None\n"));
    }

    // The finished archive takes the chosen file's place whole, whether the
    // temporary folder is on the same filesystem (a rename) or not (a copy),
    // and a chosen link keeps pointing at the backup it names.
    void theBackupReplacesTheChosenFile_data()
    {
        QTest::addColumn<bool>("otherFilesystem");
        QTest::addColumn<bool>("throughLink");
        QTest::newRow("same filesystem") << false << false;
        QTest::newRow("same filesystem, a link") << false << true;
        QTest::newRow("other filesystem") << true << false;
        QTest::newRow("other filesystem, a link") << true << true;
    }

    void theBackupReplacesTheChosenFile()
    {
        QFETCH(bool, otherFilesystem);
        QFETCH(bool, throughLink);
        std::optional<QTemporaryDir> shm;
        ImportExportService::Options opts = options();
        if (otherFilesystem) {
            shm.emplace(QStringLiteral("/dev/shm/quillery-test-XXXXXX"));
            if (!shm->isValid() || QStorageInfo(shm->path()).device() == QStorageInfo(m_dir.path()).device())
                QSKIP("no second filesystem for the temporary archive here");
            opts.temporaryDirectory = shm->path();
        }
        QByteArray voice(2 * 1024 * 1024 + 17, Qt::Uninitialized);
        QRandomGenerator(3).fillRange(reinterpret_cast<quint32 *>(voice.data()), voice.size() / 4);
        writeFile(path(QStringLiteral("originals/voice.m4a")), voice);
        await(m_source->insertNote(PartialNote::insert(QStringLiteral("voice"), QDateTime::currentDateTime(),
            Value<QString>(QStringLiteral("audio")), Value<QString>(path(QStringLiteral("originals/voice.m4a"))))));

        const QString real = path(QStringLiteral("saved/backup.quillery"));
        writeFile(real, "an older backup that is replaced");
        const QString chosen = throughLink ? path(QStringLiteral("link.quillery")) : real;
        if (throughLink) {
            QFile::remove(chosen);
            QVERIFY(QFile::link(real, chosen));
        }
        m_files->saveChoice = chosen;
        ImportExportService service(m_source.get(), m_platform, opts);
        await(service.exportData());

        QCOMPARE(QFileInfo(chosen).isSymLink(), throughLink);
        QCOMPARE(python(QStringLiteral("import sys, zipfile\n"
                                       "z = zipfile.ZipFile(sys.argv[1])\n"
                                       "print(z.testzip(), len(z.read('attachments/voice.m4a')))\n"),
                     {real}),
            QStringLiteral("None %1\n").arg(voice.size()));
        QVERIFY(QDir(opts.temporaryDirectory).isEmpty());
        QCOMPARE(QDir(path(QStringLiteral("saved"))).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("backup.quillery")});
    }

    // The export keeps its memory flat: notes are read a window at a time
    // and each photo's entry holds nothing until the archive writes it. Two
    // thousand photos and five thousand notes of one second, across windows,
    // come back whole and in order.
    void aLargeStoreExportsInFlatMemory()
    {
        const QDateTime second = QDateTime::currentDateTime();
        QDir().mkpath(path(QStringLiteral("photos")));
        QList<PartialNote> rows;
        for (int i = 0; i < 5000; ++i) {
            Value<QString> type;
            Value<QString> file;
            if (i < 2000) {
                const QString photo = path(QStringLiteral("photos/p%1.jpg").arg(i));
                writeFile(photo, QByteArray(4096, char('a' + i % 26)) + QByteArray::number(i));
                file = photo;
                type = QStringLiteral("image");
            }
            rows.append(PartialNote::insert(QStringLiteral("note %1").arg(i), second, type, file));
        }
        await(m_source->insertNotes(rows));

        const MemoryPeak peak;
        const QString archive = exportTo(*m_source, QStringLiteral("large.quillery"));
        // 256 KB a photo held to the end was half a gigabyte here.
        if (peak.measurable())
            QVERIFY2(
                peak.growthKb() < 100 * 1024, qPrintable(QStringLiteral("%1 KB above the start").arg(peak.growthKb())));

        QCOMPARE(QProcess::execute(QStringLiteral("unzip"), {QStringLiteral("-tqq"), archive}), 0);
        QCOMPARE(importFrom(*m_target, archive, options()), (ImportResult{false, 0, 5000}));
        QCOMPARE(timeline(*m_target), timeline(*m_source));
        int photos = 0;
        for (const Note &note : await(m_target->getAllNotesDesc())) {
            if (!note.attachmentPath)
                continue;
            ++photos;
            QFile kept(*note.attachmentPath);
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QVERIFY(kept.readAll().endsWith(note.content.mid(5).toUtf8()));
        }
        QCOMPARE(photos, 2000);
    }

    void anEmptyStoreMakesAnEmptyBackup()
    {
        const QString archive = exportTo(*m_source, QStringLiteral("empty.quillery"));
        const QString report = python(
            QStringLiteral("\n"
                           "import sys, zipfile\n"
                           "z = zipfile.ZipFile(sys.argv[1])\n"
                           "print([i.filename for i in z.infolist()], z.read('notes.json'), z.read('stacks.json'))\n"
                           ""),
            {archive});
        QCOMPARE(report, QStringLiteral("['manifest.json', 'notes.json', 'stacks.json'] b'[]' b'[]'\n"));
        QCOMPARE(importFrom(*m_target, archive, options()), (ImportResult{false, 0, 0}));
    }

    void cancelledDialogs()
    {
        m_files->saveChoice.reset();
        ImportExportService service(m_source.get(), m_platform, options());
        QCOMPARE(await(service.exportData()), ExportResult::wasCancelled());
        QVERIFY(QDir(path(QStringLiteral("tmp"))).isEmpty());

        m_files->openChoice.reset();
        QCOMPARE(await(service.importData()), ImportResult::wasCancelled());
        QCOMPARE(m_files->openAsked, (QStringList{QString(), QString()}));
        QCOMPARE(m_target->writesIssued(), quint64(0));
    }

    void importIsOneWriteAndKeepsTheOrder_data()
    {
        QTest::addColumn<qint64>("keptTextBytes");
        QTest::newRow("texts kept between reading and writing") << qint64(48) * 1024 * 1024;
        QTest::newRow("texts read again while writing") << qint64(0);
    }

    void importIsOneWriteAndKeepsTheOrder()
    {
        QFETCH(qint64, keptTextBytes);
        // 1,200 notes written in the same second, 600 of them replies, and 3
        // stacks: one write for all of it, and the lists show the notes in
        // the order they were written, as in the store they came from.
        QList<PartialNote> rows;
        const qint64 stack = await(m_source->createStack(QStringLiteral("S")));
        await(m_source->createStack(QStringLiteral("T")));
        await(m_source->createStack(QStringLiteral("U")));
        const QDateTime second = QDateTime::currentDateTime();
        for (int i = 0; i < 600; ++i)
            rows.append(
                PartialNote::insert(QStringLiteral("note %1").arg(i), second, {}, {}, {}, Value<qint64>(stack)));
        const QList<qint64> parents = await(m_source->insertNotes(rows));
        rows.clear();
        for (int i = 0; i < 600; ++i)
            rows.append(PartialNote::insert(
                QStringLiteral("reply %1").arg(i), second, {}, {}, {}, {}, Value<qint64>(parents.at(i))));
        await(m_source->insertNotes(rows));
        const QString archive = exportTo(*m_source, QStringLiteral("batches.quillery"));

        const quint64 before = m_target->writesIssued();
        ImportExportService::Options opts = options();
        opts.importLimits.keptTextBytes = keptTextBytes;
        QCOMPARE(importFrom(*m_target, archive, opts), (ImportResult{false, 3, 1200}));
        QCOMPARE(m_target->writesIssued() - before, quint64(1));
        QCOMPARE(timeline(*m_target), timeline(*m_source));
        QHash<qint64, QString> textOf;
        const QList<Note> imported = await(m_target->getAllNotesDesc());
        for (const Note &note : imported)
            textOf.insert(note.id, note.content);
        int replies = 0;
        for (const Note &note : imported) {
            if (!note.replyToId)
                continue;
            ++replies;
            QCOMPARE(note.content.mid(6), textOf.value(*note.replyToId).mid(5));
        }
        QCOMPARE(replies, 600);
        QCOMPARE(await(m_target->getThread(imported.constLast().id)).size(), 2);
    }

    void importsAreAllOrNothing_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("stacksAdded");
        QTest::addColumn<int>("notesAdded");
        QTest::addColumn<qint64>("photoLimit");

        // Every archive is written by Python's zipfile or the zip tool; each
        // holds the manifest, two stacks and the notes the row gives.
        const QString head = QStringLiteral(
            "\n"
            "import sys, zipfile, json, io, os, subprocess, struct, random\n"
            "M = json.dumps({\"appVersion\": \"1.0.0\", \"schemaVersion\": 4, \"exportDate\": "
            "\"2025-03-14T09:26:53.120\"})\n"
            "S = json.dumps([{\"id\": 1, \"name\": \"One\", \"createdAt\": 0}, {\"id\": 2, \"name\": \"Two\", "
            "\"createdAt\": 0}])\n"
            "def note(i, **extra):\n"
            "    n = {\"id\": i, \"content\": \"note %s\" % i, \"createdAt\": 1700000000000, \"attachmentType\": None, "
            "\"attachmentPath\": None,\n"
            "         \"attachmentDurationMs\": None, \"stackId\": None, \"replyToId\": None}\n"
            "    n.update(extra)\n"
            "    return n\n"
            "def archive(entries, method=zipfile.ZIP_DEFLATED, path=sys.argv[1]):\n"
            "    with zipfile.ZipFile(path, 'w', method) as z:\n"
            "        for name, data in entries:\n"
            "            z.writestr(name, data)\n"
            "def standard(notes, files=()):\n"
            "    return [('manifest.json', M), ('stacks.json', S)] + list(files) + [('notes.json', "
            "json.dumps(notes))]\n"
            "def streamed(entries, zip64=False):\n"
            "    # Written to a pipe: sizes and checksums come in data descriptors after each entry.\n"
            "    class Pipe(io.RawIOBase):\n"
            "        def __init__(self): self.data = bytearray()\n"
            "        def writable(self): return True\n"
            "        def write(self, b): self.data += b; return len(b)\n"
            "    pipe = Pipe()\n"
            "    with zipfile.ZipFile(pipe, 'w', zipfile.ZIP_DEFLATED) as z:\n"
            "        for name, data in entries:\n"
            "            with z.open(name, 'w', force_zip64=zip64) as f:\n"
            "                f.write(data.encode() if isinstance(data, str) else data)\n"
            "    open(sys.argv[1], 'wb').write(pipe.data)\n"
            "def repacked(entries, *options):\n"
            "    # Unpacked into a folder and packed again by the zip tool.\n"
            "    folder = sys.argv[1] + '.d'\n"
            "    for name, data in entries:\n"
            "        os.makedirs(os.path.dirname(os.path.join(folder, name)) or folder, exist_ok=True)\n"
            "        open(os.path.join(folder, name), 'wb').write(data.encode() if isinstance(data, str) else data)\n"
            "    if os.path.exists(sys.argv[1]): os.remove(sys.argv[1])\n"
            "    if '-' in options:\n"
            "        out = subprocess.run(['zip', '-q', '-r', '-'] + [o for o in options if o != '-'] + ['.'], "
            "cwd=folder, capture_output=True).stdout\n"
            "        open(sys.argv[1], 'wb').write(out)\n"
            "    else:\n"
            "        subprocess.run(['zip', '-q', '-r'] + list(options) + [os.path.abspath(sys.argv[1]), '.'], "
            "cwd=folder, check=True)\n"
            "def encrypted_entry(name, data):\n"
            "    # The zip tool's classic encryption, added to the archive already written.\n"
            "    folder = sys.argv[1] + '.e'\n"
            "    os.makedirs(os.path.dirname(os.path.join(folder, name)) or folder, exist_ok=True)\n"
            "    open(os.path.join(folder, name), 'wb').write(data)\n"
            "    subprocess.run(['zip', '-q', '-P', 'secret', os.path.abspath(sys.argv[1]), name], cwd=folder, "
            "check=True)\n"
            "voice = lambda i: random.Random(i).randbytes(20000)\n"
            "");
        auto row = [&](const char *name, const QString &body, const char *message, int stacks = 0, int notes = 0,
                       qint64 photoLimit = 0) {
            QTest::newRow(name) << head + body << QString::fromUtf8(message) << stacks << notes << photoLimit;
        };
        // Refused, each with what is wrong, and nothing written.
        row("not a zip", QStringLiteral("open(sys.argv[1], 'w').write('hello, this is text')"),
            "The file is not a Quillery backup (not a ZIP archive).");
        row("empty file", QStringLiteral("open(sys.argv[1], 'w').close()"), "The file is empty");
        row("cut in half",
            QStringLiteral("archive(standard([note(1)]))\n"
                           "d = open(sys.argv[1], 'rb').read(); open(sys.argv[1], 'wb').write(d[:len(d) // 2])"),
            "The backup is damaged: the file is cut short");
        // A table of contents whose size does not fit its entries: the ZIP
        // library's INCONS, said of a backup as damage, of anything else as
        // what it is.
        const QString skewed
            = QStringLiteral("\nd = bytearray(open(sys.argv[1], 'rb').read()); e = d.rfind(b'PK\\x05\\x06'); d[e + "
                             "12:e + 16] = (int.from_bytes(d[e + 12:e + 16], 'little') - 1).to_bytes(4, 'little')\n"
                             "open(sys.argv[1], 'wb').write(d)");
        row("a backup's table of contents askew", QStringLiteral("archive(standard([note(1)]))") + skewed,
            "The backup is damaged: its table of contents does not match its entries.");
        row("another ZIP's table of contents askew",
            QStringLiteral("archive([('photo.jpg', 'x' * 500), ('readme.txt', 'hello')])") + skewed,
            "The file is a ZIP archive but not a Quillery backup.");
        row("no manifest", QStringLiteral("archive([('stacks.json', S), ('notes.json', '[]')])"),
            "Invalid backup: manifest.json missing.");
        row("newer schema",
            QStringLiteral("archive([('manifest.json', json.dumps({'schemaVersion': 5})), ('stacks.json', S), "
                           "('notes.json', '[]')])"),
            "Backup file is from a newer version of the app and cannot be imported.");
        row("schema as text",
            QStringLiteral("archive([('manifest.json', json.dumps({'schemaVersion': '4'})), ('stacks.json', S), "
                           "('notes.json', '[]')])"),
            "Invalid backup: manifest.json has no numeric schemaVersion.");
        row("no stacks", QStringLiteral("archive([('manifest.json', M), ('notes.json', '[]')])"),
            "Invalid backup: stacks.json missing.");
        row("no notes", QStringLiteral("archive([('manifest.json', M), ('stacks.json', S)])"),
            "Invalid backup: notes.json missing.");
        row("stack of the wrong type",
            QStringLiteral("archive([('manifest.json', M), ('stacks.json', json.dumps([{'id': 1, 'name': 5, "
                           "'createdAt': 0}])), ('notes.json', '[]')])"),
            "the 1st stack in stacks.json cannot be read");
        row("stack name too long",
            QStringLiteral("archive([('manifest.json', M), ('stacks.json', json.dumps([{'id': 1, 'name': 'x' * 81, "
                           "'createdAt': 0}])), ('notes.json', '[]')])"),
            "", 1);
        row("stacks not a list",
            QStringLiteral("archive([('manifest.json', M), ('stacks.json', '{}'), ('notes.json', '[]')])"),
            "The backup is damaged: stacks.json is not a list");
        row("note of the wrong type", QStringLiteral("archive(standard([note(1), note('x')]))"),
            "the 2nd note in notes.json cannot be read");
        row("note list holds a number", QStringLiteral("archive(standard([note(1), 7]))"),
            "notes.json holds an element that is not an object");
        row("invalid UTF-8",
            QStringLiteral("archive([('manifest.json', M), ('stacks.json', S), ('notes.json', "
                           "b'[{\"id\":1,\"content\":\"\\xff\\xfe\"}]')])"),
            "The backup is damaged: notes.json is not valid JSON");
        row("nested without end",
            QStringLiteral("archive([('manifest.json', M), ('stacks.json', S), ('notes.json', '[' * 100000)])"),
            "notes.json holds values nested too deeply");
        row("bad checksum",
            QStringLiteral("archive(standard([note(1)]), zipfile.ZIP_STORED)\n"
                           "d = bytearray(open(sys.argv[1], 'rb').read()); i = d.index(b'note 1'); d[i] = ord('N')\n"
                           "open(sys.argv[1], 'wb').write(d)"),
            "The backup is damaged: notes.json does not match its checksum.");
        // Deflated in stored blocks, so the bytes can be changed without breaking the stream: only the checksum tells.
        row("deflated entry with a bad checksum",
            QStringLiteral("with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED, compresslevel=0) as z:\n"
                           "    for name, data in standard([note(1)]):\n"
                           "        z.writestr(name, data)\n"
                           "d = bytearray(open(sys.argv[1], 'rb').read()); i = d.index(b'note 1'); d[i] = ord('N')\n"
                           "open(sys.argv[1], 'wb').write(d)"),
            "The backup is damaged: notes.json does not match its checksum.");
        row("unknown attachment type",
            QStringLiteral("archive(standard([note(1), note(2, attachmentType='video', attachmentPath='/p/a.bin')], "
                           "[('attachments/a.bin', b'xyz')]))"),
            "Unknown attachment type during import");
        row("attachment without a type",
            QStringLiteral("archive(standard([note(1, attachmentPath='/p/a.m4a')], [('attachments/a.m4a', b'xyz')]))"),
            "Unknown attachment type during import");
        // Deflated zeros whose declared size is patched small: the reader stops past it.
        row("bomb under a small declared size",
            QStringLiteral("archive(standard([note(1, attachmentType='audio', attachmentPath='/p/z.m4a')], "
                           "[('attachments/z.m4a', b'\\0' * (64 << 20))]))\n"
                           "d = bytearray(open(sys.argv[1], 'rb').read())\n"
                           "for sig, off in ((b'PK\\x03\\x04', 22), (b'PK\\x01\\x02', 24)):\n"
                           "    i = 0\n"
                           "    while True:\n"
                           "        i = d.find(sig, i)\n"
                           "        if i < 0: break\n"
                           "        if struct.unpack_from('<I', d, i + off)[0] == 64 << 20: struct.pack_into('<I', d, "
                           "i + off, 1000)\n"
                           "        i += 4\n"
                           "open(sys.argv[1], 'wb').write(d)"),
            "The backup is damaged: attachments/z.m4a holds more data than its header says.");
        row("honest bomb",
            QStringLiteral("archive(standard([note(1, attachmentType='audio', attachmentPath='/p/z.m4a')], "
                           "[('attachments/z.m4a', b'\\0' * (64 << 20))]))"),
            "The backup's entry attachments/z.m4a unpacks to more than 1,000 times its packed size");
        row("photo over the limit",
            QStringLiteral("archive(standard([note(1, attachmentType='image', attachmentPath='/p/big.jpg')], "
                           "[('attachments/big.jpg', os.urandom(300000))]))"),
            "The backup's photo attachments/big.jpg is too large to import", 0, 0, 200000);
        row("deflated entry cut short",
            QStringLiteral(
                "archive(standard([note(1, attachmentType='audio', attachmentPath='/p/v.m4a')], [('attachments/v.m4a', "
                "bytes(range(256)) * 4000)]))\n"
                "d = bytearray(open(sys.argv[1], 'rb').read())\n"
                "i = d.index(b'PK\\x03\\x04attachments/v.m4a'[:4], d.index(b'attachments/v.m4a') - 30)\n"
                "size = struct.unpack_from('<I', d, i + 18)[0]\n"
                "start = i + 30 + struct.unpack_from('<H', d, i + 26)[0] + struct.unpack_from('<H', d, i + 28)[0]\n"
                "del d[start + size // 2:start + size]\n"
                "d[start + size // 2:start + size // 2] = bytes(size - size // 2)\n"
                "open(sys.argv[1], 'wb').write(d)"),
            "The backup is damaged: attachments/v.m4a");
        // Two good files come out before the damaged third; none of them stays.
        row("damaged attachment after good ones",
            QStringLiteral(
                "good = bytes(range(256)) * 2000\n"
                "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED, compresslevel=0) as z:\n"
                "    for name, data in standard([note(1, attachmentType='image', attachmentPath='/p/a.jpg'),\n"
                "                                note(2, attachmentType='audio', attachmentPath='/p/b.m4a'),\n"
                "                                note(3, attachmentType='audio', attachmentPath='/p/c.m4a'),\n"
                "                                note(4, attachmentType='image', attachmentPath='/p/d.jpg')],\n"
                "                               [('attachments/a.jpg', good), ('attachments/b.m4a', good),\n"
                "                                ('attachments/c.m4a', b'BAD!' + good), ('attachments/d.jpg', "
                "good)]):\n"
                "        z.writestr(name, data)\n"
                "d = bytearray(open(sys.argv[1], 'rb').read()); i = d.index(b'BAD!'); d[i] = ord('b')\n"
                "open(sys.argv[1], 'wb').write(d)"),
            "The backup is damaged: attachments/c.m4a does not match its checksum.");
        // Far past any batch of rows: the notes before it are not kept either.
        row("encrypted voice note at note 900 of 1200",
            QStringLiteral("notes = [note(i, stackId=1 + i % 2, replyToId=(i - 1 if i % 3 == 0 else None), "
                           "attachmentType='audio',\n"
                           "              attachmentPath='/p/v%d.m4a' % i) if i % 10 == 0 else note(i, stackId=1 + i % "
                           "2) for i in range(1, 1201)]\n"
                           "files = [('attachments/v%d.m4a' % i, voice(i)) for i in range(10, 1201, 10) if i != 900]\n"
                           "archive(standard(notes, files))\n"
                           "encrypted_entry('attachments/v900.m4a', voice(900))"),
            "The backup's entry attachments/v900.m4a is encrypted");
        row("encrypted notes",
            QStringLiteral("archive([('manifest.json', M), ('stacks.json', S)])\n"
                           "encrypted_entry('notes.json', json.dumps([note(1)]).encode())"),
            "The backup's entry notes.json is encrypted");
        row("unsupported method",
            QStringLiteral("archive([('manifest.json', M), ('stacks.json', S), ('notes.json', json.dumps([note(1)]))], "
                           "zipfile.ZIP_LZMA)"),
            "The backup's entry manifest.json is compressed with a method Quillery cannot read (LZMA).");
        row("two entries of one name",
            QStringLiteral("import warnings; warnings.simplefilter('ignore')\n"
                           "archive(standard([note(1)]) + [('notes.json', json.dumps([note(2)]))])"),
            "The backup is damaged: it holds two entries named notes.json.");
        row("a note of two million characters",
            QStringLiteral("archive(standard([note(1), note(2, content='x' * 2000000, createdAt=1710408413000)]))"),
            "The backup's note from 14 March 2024");
        row("escaped pairs past the limit",
            QStringLiteral("archive(standard([note(1, content='\\U0001F600' * 1100000)]))"), "is too long to import.");
        row("a note of escapes past the limit",
            QStringLiteral("archive(standard([note(1, content='\\u00e9' * 1500000)]))"), "is too long to import.");

        // Imported whole.
        row("traversal names",
            QStringLiteral("archive(standard([note(1, attachmentType='audio', attachmentPath='/x/../../escaped.m4a'),\n"
                           "                  note(2, attachmentType='audio', attachmentPath='../outside.m4a'),\n"
                           "                  note(3, attachmentType='audio', attachmentPath='..')],\n"
                           "                 [('attachments/../../escaped.m4a', b'evil'), ('/tmp/absolute.m4a', "
                           "b'evil'), ('../outside.m4a', b'evil')]))"),
            "", 2, 3);
        row("missing stack and parent",
            QStringLiteral("archive(standard([note(1, stackId=99, replyToId=77), note(2, stackId=2)]))"), "", 2, 2);
        row("older schema",
            QStringLiteral("archive([('manifest.json', json.dumps({'schemaVersion': 3})), ('stacks.json', '[]'), "
                           "('notes.json', '[]')])"),
            "", 0, 0);
        const QString sound = QStringLiteral(
            "standard([note(1, attachmentType='audio', attachmentPath='/p/v.m4a'), note(2, replyToId=1, stackId=2)],\n"
            "         [('attachments/v.m4a', voice(1))])");
        row("data descriptors", QStringLiteral("streamed(%1)").arg(sound), "", 2, 2);
        row("Zip64 records",
            QStringLiteral("with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
                           "    for name, data in %1:\n"
                           "        with z.open(name, 'w', force_zip64=True) as f: f.write(data.encode() if "
                           "isinstance(data, str) else data)")
                .arg(sound),
            "", 2, 2);
        row("data descriptors and Zip64", QStringLiteral("streamed(%1, zip64=True)").arg(sound), "", 2, 2);
        row("re-packed by zip", QStringLiteral("repacked(%1)").arg(sound), "", 2, 2);
        row("re-packed by zip with descriptors", QStringLiteral("repacked(%1, '-fd')").arg(sound), "", 2, 2);
        row("re-packed by zip as Zip64", QStringLiteral("repacked(%1, '-fz')").arg(sound), "", 2, 2);
        row("packed by zip into a pipe", QStringLiteral("repacked(%1, '-')").arg(sound), "", 2, 2);
        row("bzip2", QStringLiteral("archive(%1, zipfile.ZIP_BZIP2)").arg(sound), "", 2, 2);
        row("escaped pairs within the limit",
            QStringLiteral("archive(standard([note(1, content='\\U0001F600' * 400000)]))"), "", 2, 1);
        row("a note of a million characters",
            QStringLiteral("archive(standard([note(1, content='\\u00e9' * 1000000)]))"), "", 2, 1);
    }

    // Whatever the archive, the store and the attachments folder are as they
    // were unless the whole backup came in.
    void importsAreAllOrNothing()
    {
        QFETCH(QString, script);
        QFETCH(QString, message);
        QFETCH(int, stacksAdded);
        QFETCH(int, notesAdded);
        QFETCH(qint64, photoLimit);
        const QString archive = path(QStringLiteral("crafted.quillery"));
        QFile::remove(archive);
        QDir(archive + QStringLiteral(".d")).removeRecursively();
        QDir(archive + QStringLiteral(".e")).removeRecursively();
        const QString output = python(script, {archive});
        QVERIFY2(QFileInfo::exists(archive), qPrintable(output));

        // The store already holds a stack and a note with its photo.
        const qint64 stack = await(m_target->createStack(QStringLiteral("Mine")));
        const QString photo = await(attachments().saveImage(PickedFile::inMemory(QByteArray("my photo"))));
        await(m_target->addNote(
            QStringLiteral("my note"), {QStringLiteral("image"), photo, std::nullopt, stack, std::nullopt}));
        auto rows = [&] {
            RawDatabase raw(m_target->filePath());
            return raw.column(QStringLiteral(
                "SELECT id || '|' || content || '|' || coalesce(stack_id, '') || '|' || coalesce(reply_to_id, '') "
                "FROM notes UNION ALL SELECT 'stack ' || id || name FROM stacks ORDER BY 1;"));
        };
        const QVariantList rowsBefore = rows();
        const QStringList before = filesOutside(m_dir.path());
        const QStringList attachmentsBefore = attachmentFiles(m_dir.path());

        ImportExportService::Options opts = options();
        if (photoLimit > 0)
            opts.importLimits.maxPhotoBytes = photoLimit;
        const QString failure = importFailure(*m_target, archive, opts);
        if (message.isEmpty())
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
        else
            QVERIFY2(failure.contains(message), qPrintable(failure));
        QCOMPARE(filesOutside(m_dir.path()), before);
        QVERIFY(ImportStaging::leftBehind(attachments().rootFolder()).isEmpty());
        QCOMPARE(int(await(m_target->getAllStacks()).size()), 1 + stacksAdded);
        const QList<Note> notes = await(m_target->getAllNotesDesc());
        QCOMPARE(int(notes.size()), 1 + notesAdded);
        if (!message.isEmpty()) {
            QCOMPARE(rows(), rowsBefore);
            QCOMPARE(attachmentFiles(m_dir.path()), attachmentsBefore);
            return;
        }
        QStringList expectedFiles = attachmentsBefore;
        QHash<QString, Note> byText;
        for (const Note &note : notes) {
            byText.insert(note.content, note);
            if (!note.attachmentPath || *note.attachmentPath == photo)
                continue;
            // Only the store's own names come in, one file per note.
            QVERIFY(note.attachmentPath->startsWith(attachments().rootFolder() + QStringLiteral("/audio/")));
            expectedFiles.append(QFileInfo(*note.attachmentPath).absoluteFilePath());
        }
        expectedFiles.sort();
        QCOMPARE(attachmentFiles(m_dir.path()), expectedFiles);
        const QString tag = QString::fromUtf8(QTest::currentDataTag());
        if (tag == QStringLiteral("missing stack and parent")) {
            QCOMPARE(byText.value(QStringLiteral("note 1")).stackId, std::nullopt);
            QCOMPARE(byText.value(QStringLiteral("note 1")).replyToId, std::nullopt);
        }
        if (notesAdded == 2 && tag != QStringLiteral("missing stack and parent")) {
            // Re-packed or streamed, the backup is the same: the reply points
            // at the voice note, whose bytes came through.
            const Note voiceNote = byText.value(QStringLiteral("note 1"));
            QCOMPARE(byText.value(QStringLiteral("note 2")).replyToId, std::optional<qint64>(voiceNote.id));
            QCOMPARE(fileBytes(*voiceNote.attachmentPath),
                pythonBytes(
                    QStringLiteral("import random, sys; sys.stdout.buffer.write(random.Random(1).randbytes(20000))")));
        }
    }

    // An import killed at any moment, then a start: the store holds the whole
    // backup or none of it, and no staged or unclaimed file stays.
    void aKilledImportLeavesNothingBehind()
    {
        const QString archive = path(QStringLiteral("large.quillery"));
        python(QStringLiteral("\n"
                              "import sys, zipfile, json, random\n"
                              "notes = []\n"
                              "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
                              "    z.writestr('manifest.json', json.dumps({'schemaVersion': 4}))\n"
                              "    z.writestr('stacks.json', json.dumps([{'id': i, 'name': 'S%d' % i, 'createdAt': 0} "
                              "for i in range(1, 4)]))\n"
                              "    for i in range(1, 1501):\n"
                              "        n = {'id': i, 'content': 'note %d' % i, 'createdAt': 1700000000000 + i * 1000, "
                              "'attachmentType': None,\n"
                              "             'attachmentPath': None, 'attachmentDurationMs': None, 'stackId': 1 + i % "
                              "3, 'replyToId': i - 1 if i % 5 == 0 else None}\n"
                              "        if i % 20 == 0:\n"
                              "            n['attachmentType'] = 'image' if i % 40 == 0 else 'audio'\n"
                              "            n['attachmentPath'] = '/old/a%d' % i\n"
                              "            z.writestr('attachments/a%d' % i, random.Random(i).randbytes(256 << 10), "
                              "zipfile.ZIP_STORED)\n"
                              "        notes.append(n)\n"
                              "    z.writestr('notes.json', json.dumps(notes))\n"
                              ""),
            {archive});
        QVERIFY(QFileInfo::exists(archive));

        QElapsedTimer clock;
        clock.start();
        QCOMPARE(runImporter(archive, path(QStringLiteral("kill-whole")), -1), 0);
        const qint64 span = std::max<qint64>(clock.elapsed(), 50);
        QRandomGenerator random(QRandomGenerator::system()->generate());
        int whole = 0, none = 0;
        for (int kill = 0; kill < 12; ++kill) {
            const QString home = path(QStringLiteral("kill-%1").arg(kill));
            // Killed, or done just before the kill came.
            const int ended = runImporter(archive, home, int(random.bounded(span)));
            QVERIFY2(ended == -1 || ended == 0, qPrintable(QString::number(ended)));

            // The next start.
            FakeDirectories directories(home);
            const QString file = QDir(home).filePath(QStringLiteral("store.sqlite"));
            AppDatabase store(AppDatabase::connectionTo([file] { return file; }));
            const QString root = AttachmentStorage::in(directories).rootFolder();
            await(finishInterruptedImports(&store, root));
            QVERIFY(ImportStaging::leftBehind(root).isEmpty());
            QCOMPARE(
                QDir(root).entryList({QStringLiteral(".import-*")}, QDir::AllEntries | QDir::Hidden), QStringList());

            const QList<Note> notes = await(store.getAllNotesDesc());
            const int stacks = int(await(store.getAllStacks()).size());
            QVERIFY2((notes.size() == 0 && stacks == 0) || (notes.size() == 1500 && stacks == 3),
                qPrintable(QStringLiteral("kill %1: %2 notes and %3 stacks").arg(kill).arg(notes.size()).arg(stacks)));
            notes.isEmpty() ? ++none : ++whole;
            QStringList claimed;
            for (const Note &note : notes) {
                if (note.attachmentPath) {
                    QVERIFY2(QFileInfo(*note.attachmentPath).size() == 256 << 10, qPrintable(*note.attachmentPath));
                    claimed.append(QFileInfo(*note.attachmentPath).absoluteFilePath());
                }
            }
            claimed.sort();
            QCOMPARE(attachmentFiles(home), claimed);
        }
        qInfo("after 12 kills: %d stores without the backup, %d with all of it", none, whole);
    }

    // A run killed after its commit left files its notes name, and a run
    // killed before it left files no note names: the next start moves the
    // first into place and deletes the others.
    void aStartFinishesWhatAnImportLeft()
    {
        const QString root = attachments().rootFolder();
        const QString left = QDir(root).filePath(QStringLiteral(".import-1-abc"));
        writeFile(QDir(left).filePath(QStringLiteral("images/img_1_named.jpg")), "named photo");
        writeFile(QDir(left).filePath(QStringLiteral("audio/audio_1_unnamed.m4a")), "unnamed voice");
        const QString named = QDir(root).filePath(QStringLiteral("images/img_1_named.jpg"));
        await(m_target->addNote(
            QStringLiteral("its note"), {QStringLiteral("image"), named, std::nullopt, std::nullopt, std::nullopt}));
        // An import running now keeps its folder.
        ImportStaging running(root);
        writeFile(QDir(running.folder()).filePath(QStringLiteral("audio/audio_2_running.m4a")), "in progress");

        await(finishInterruptedImports(m_target.get(), root));
        QCOMPARE(fileBytes(named), QByteArray("named photo"));
        QVERIFY(!QFileInfo::exists(left));
        QVERIFY(!QFileInfo::exists(QDir(root).filePath(QStringLiteral("audio/audio_1_unnamed.m4a"))));
        QVERIFY(QFileInfo::exists(QDir(running.folder()).filePath(QStringLiteral("audio/audio_2_running.m4a"))));
        QCOMPARE(ImportStaging::leftBehind(root), QStringList());
    }

    void aCancelledImportLeavesTheStoreAsItWas()
    {
        const QString archive = path(QStringLiteral("cancelled.quillery"));
        python(QStringLiteral("\n"
                              "import sys, zipfile, json, os\n"
                              "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
                              "    z.writestr('manifest.json', json.dumps({'schemaVersion': 4}))\n"
                              "    z.writestr('stacks.json', json.dumps([{'id': 1, 'name': 'S', 'createdAt': 0}]))\n"
                              "    for i in range(40):\n"
                              "        z.writestr('attachments/a%d.m4a' % i, os.urandom(1 << 20), zipfile.ZIP_STORED)\n"
                              "    z.writestr('notes.json', json.dumps([{'id': i, 'content': 'n%d' % i, 'createdAt': "
                              "0, 'attachmentType': 'audio',\n"
                              "        'attachmentPath': '/a%d.m4a' % i, 'attachmentDurationMs': 5, 'stackId': 1, "
                              "'replyToId': None} for i in range(40)]))\n"
                              ""),
            {archive});
        const QStringList attachmentsBefore = attachmentFiles(m_dir.path());
        BackupImporter importer(m_target.get(), attachments().rootFolder());
        // Cancelled as soon as the plan is made and the files start coming out.
        connect(&importer, &BackupImporter::progressChanged, &importer, [&](double) { importer.cancel(); });
        QCOMPARE(await(importer.run(archive)), ImportResult::wasCancelled());
        QCOMPARE(await(m_target->getAllNotesDesc()).size(), 0);
        QCOMPARE(await(m_target->getAllStacks()).size(), 0);
        QCOMPARE(attachmentFiles(m_dir.path()), attachmentsBefore);
        QCOMPARE(m_target->writesIssued(), quint64(0));
    }

    void theCardKeepsEachOperationBusyOnItsOwn()
    {
        auto held = std::make_shared<HeldFileSelector>();
        m_platform.files = held;
        AppServices services(m_platform);
        auto toastTexts = [&services] {
            QStringList texts;
            ToastModel *toasts = services.toasts();
            for (int row = 0; row < toasts->rowCount(); ++row)
                texts.append(toasts->data(toasts->index(row), Qt::DisplayRole).toString());
            return texts;
        };
        DataManagementState card;
        card.setServices(&services);
        card.setDatabase(m_source.get());
        QSignalSpy changed(&card, &DataManagementState::stateChanged);

        card.exportData();
        QVERIFY(waitUntil([&] { return card.isExporting(); }));
        QVERIFY(!card.isImporting());
        // A second press while busy starts nothing.
        card.exportData();
        card.importData();
        QVERIFY(card.isImporting() && card.isExporting());
        // Past a second the buttons show how far they are.
        QVERIFY(waitUntil([&] { return !card.exportProgressText().isEmpty(); }, 3000));
        QVERIFY(card.exportProgressText().endsWith(QStringLiteral(" %")));

        held->saveAnswer.give(QVariant());
        QVERIFY(waitUntil([&] { return !card.isExporting(); }));
        QVERIFY(card.isImporting());
        QVERIFY(toastTexts().contains(QStringLiteral("Export failed: Exception: Save cancelled.")));

        held->openAnswer.give(QVariant());
        QVERIFY(waitUntil([&] { return !card.isImporting(); }));
        QVERIFY(toastTexts().contains(QStringLiteral("Import cancelled.")));
        QVERIFY(card.exportProgressText().isEmpty() && card.importProgressText().isEmpty());
    }

    void anAbsurdDeclaredSizeIsRefusedBeforeWriting()
    {
        const QString archive = path(QStringLiteral("huge.quillery"));
        python(QStringLiteral("\n"
                              "import sys, zipfile, json\n"
                              "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
                              "    z.writestr('manifest.json', json.dumps({'schemaVersion': 4}))\n"
                              "    z.writestr('stacks.json', '[]')\n"
                              "    z.writestr('attachments/big.m4a', bytes(range(256)) * (32 << 10))\n"
                              "    z.writestr('notes.json', json.dumps([{\"id\": 1, \"content\": \"x\", \"createdAt\": "
                              "0, \"attachmentType\": \"audio\",\n"
                              "        \"attachmentPath\": \"/big.m4a\", \"attachmentDurationMs\": None, \"stackId\": "
                              "None, \"replyToId\": None}]))\n"
                              ""),
            {archive});
        // Leave less free room than the entry says it needs.
        ImportExportService::Options tight = options();
        QStorageInfo storage(path(QStringLiteral("home")));
        tight.importLimits.reservedBytes = storage.bytesAvailable() - (4 << 20);
        const QDir audio(path(QStringLiteral("home/documents/attachments/audio")));
        const QStringList before = audio.entryList(QDir::Files);
        const QString failure = importFailure(*m_target, archive, tight);
        QCOMPARE(failure, QStringLiteral("There is not enough free disk space to import this backup."));
        QCOMPARE(audio.entryList(QDir::Files), before);
    }
};

// Started with --import ARCHIVE HOME: imports the archive into a store in
// HOME and prints "done".
int runImport(const QString &archive, const QString &home)
{
    FakeDirectories directories(home);
    const QString file = QDir(home).filePath(QStringLiteral("store.sqlite"));
    AppDatabase store(AppDatabase::connectionTo([file] { return file; }));
    BackupImporter importer(&store, AttachmentStorage::in(directories).rootFolder());
    const ImportResult result = await(importer.run(archive));
    std::printf("imported %lld notes\n", static_cast<long long>(result.notes));
    return 0;
}

// Four arguments, program name included, with --import as the first after it select the child
// mode. This is decided before a QGuiApplication is made, because a process may have one
// application object at a time and the importer gets by with QCoreApplication. Anything else goes
// to QtTest, so its usual options work.
int main(int argc, char **argv)
{
    if (argc == 4 && QByteArray(argv[1]) == "--import") {
        QCoreApplication app(argc, argv);
        return runImport(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    QGuiApplication app(argc, argv);
    TestBackup test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_backup.moc"
