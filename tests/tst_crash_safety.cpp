// SPDX-License-Identifier: GPL-3.0-or-later
// The store survives its process being killed at any moment. A writer
// process (this program started with --write or --upgrade) works on a real
// store file while the test kills it with SIGKILL at random moments, then
// reads the file with plain SQLite: the file is intact, and every note the
// writer reported as stored is there; an upgrade is either not begun or done.
// Started with --quit, it quits while writes are queued: it must end
// normally, the store's worker stopped before what it uses goes.
//
// QUILLERY_KILLS sets the number of kills (30 unless given) and
// QUILLERY_KILL_SEED the random seed, printed on every run.
#include "data/local/app_database.h"
#include "data/local/partial_note.h"
#include "tests/support/sqlite_fixture.h"
#include "tests/support/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>

using namespace quillery;
using namespace quillery::test;

namespace {

std::unique_ptr<AppDatabase> openStore(const QString &file)
{
    return std::make_unique<AppDatabase>(AppDatabase::connectionTo([file] { return file; }));
}

// Writes notes one by one, in batches, and as replies in new stacks, until it
// is killed; prints "stored <id>" once a write has returned.
int runWriter(const QString &file)
{
    auto store = openStore(file);
    auto report = [](qint64 id) {
        std::printf("stored %lld\n", static_cast<long long>(id));
        std::fflush(stdout);
    };
    for (int round = 0; round < 100000; ++round) {
        const qint64 single = await(store->addNote(QStringLiteral("note %1 ✍").arg(round)));
        report(single);
        QList<PartialNote> rows;
        for (int i = 0; i < 40; ++i)
            rows.append(
                PartialNote::insert(QStringLiteral("batch %1.%2").arg(round).arg(i), QDateTime::currentDateTime()));
        for (const qint64 id : await(store->insertNotes(rows)))
            report(id);
        const qint64 stack = await(store->createStack(QStringLiteral("stack %1").arg(round)));
        report(await(store->addNote(
            QStringLiteral("reply %1").arg(round), {std::nullopt, std::nullopt, std::nullopt, stack, single})));
        if (round % 5 == 4)
            await(store->deleteStack(stack));
    }
    return 0;
}

// Writes until 50 notes are stored, then sends twenty more batches on their
// way and quits while they are queued or running, as closing the window
// does; main returns and every destructor runs.
int runQuitWhileWriting(const QString &file)
{
    auto store = openStore(file);
    std::vector<QCoro::Task<QList<qint64>>> inFlight;
    auto writing = [&]() -> QCoro::Task<> {
        for (int round = 0;; ++round) {
            QList<PartialNote> rows;
            for (int i = 0; i < 10; ++i)
                rows.append(
                    PartialNote::insert(QStringLiteral("quit %1.%2").arg(round).arg(i), QDateTime::currentDateTime()));
            auto batch = store->insertNotes(rows);
            for (const qint64 id : co_await batch)
                std::printf("stored %lld\n", static_cast<long long>(id));
            std::fflush(stdout);
            if (round == 5) {
                for (int more = 0; more < 20; ++more)
                    inFlight.push_back(store->insertNotes(rows));
                QCoreApplication::quit();
                co_return;
            }
        }
    };
    auto task = writing();
    return QCoreApplication::exec();
}

// Opens the store, which upgrades an older file, reads it through and says so.
int runUpgrade(const QString &file)
{
    auto store = openStore(file);
    const qsizetype notes = await(store->getAllNotesDesc()).size();
    std::printf("upgraded %lld\n", static_cast<long long>(notes));
    std::fflush(stdout);
    return 0;
}

QString selfPath;

QStringList columnsOf(RawDatabase &raw)
{
    QStringList names;
    for (const QVariant &name : raw.column(QStringLiteral("SELECT name FROM pragma_table_info('notes');")))
        names.append(name.toString());
    return names;
}

} // namespace

class TestCrashSafety : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_kills = 30;
    quint32 m_seed = 0;
    QRandomGenerator m_random;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        bool ok = false;
        const int kills = qEnvironmentVariableIntValue("QUILLERY_KILLS", &ok);
        if (ok && kills > 0)
            m_kills = kills;
        m_seed = qEnvironmentVariableIsSet("QUILLERY_KILL_SEED")
            ? quint32(qEnvironmentVariableIntValue("QUILLERY_KILL_SEED"))
            : QRandomGenerator::system()->generate();
        m_random.seed(m_seed);
        qInfo("%d kills, seed %u (QUILLERY_KILL_SEED)", m_kills, m_seed);
    }

    void killedWhileWritingLosesNothingReported()
    {
        const QString file = m_dir.filePath(QStringLiteral("notes.sqlite"));
        QSet<qint64> reported;
        for (int kill = 0; kill < m_kills; ++kill) {
            QProcess writer;
            writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            writer.start(selfPath, {QStringLiteral("--write"), file});
            QVERIFY2(writer.waitForStarted(10000), qPrintable(writer.errorString()));
            // A random number of reported writes, so the kill lands at a random
            // point of some later write, commit included.
            const int wanted = int(m_random.bounded(1, 200));
            int heard = 0;
            QByteArray pending;
            while (heard < wanted) {
                QVERIFY2(writer.state() == QProcess::Running, "the writer stopped by itself");
                if (!writer.waitForReadyRead(10000))
                    continue;
                pending += writer.readAllStandardOutput();
                qsizetype newline;
                while ((newline = pending.indexOf('\n')) >= 0) {
                    const QByteArray line = pending.left(newline);
                    pending.remove(0, newline + 1);
                    if (line.startsWith("stored ")) {
                        reported.insert(line.mid(7).toLongLong());
                        ++heard;
                    }
                }
            }
            ::kill(pid_t(writer.processId()), SIGKILL);
            QVERIFY(writer.waitForFinished(10000));
            QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
            // Whole lines written before the kill but not yet read count too.
            pending += writer.readAllStandardOutput();
            QList<QByteArray> lines = pending.split('\n');
            lines.removeLast();
            for (const QByteArray &line : lines) {
                if (line.startsWith("stored "))
                    reported.insert(line.mid(7).toLongLong());
            }

            RawDatabase raw(file);
            QCOMPARE(raw.scalar(QStringLiteral("PRAGMA integrity_check;")).toString(), QStringLiteral("ok"));
            QCOMPARE(raw.scalar(QStringLiteral("PRAGMA foreign_key_check;")), QVariant());
            QSet<qint64> present;
            for (const QVariant &id : raw.column(QStringLiteral("SELECT id FROM notes;")))
                present.insert(id.toLongLong());
            const QSet<qint64> missing = reported - present;
            QVERIFY2(missing.isEmpty(),
                qPrintable(QStringLiteral("kill %1: %2 reported notes are missing").arg(kill).arg(missing.size())));
        }
        QVERIFY(reported.size() >= m_kills);
    }

    void quittingWhileWritingEndsCleanly()
    {
        const QString file = m_dir.filePath(QStringLiteral("quitting.sqlite"));
        for (int attempt = 0; attempt < 5; ++attempt) {
            QProcess writer;
            writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            writer.start(selfPath, {QStringLiteral("--quit"), file});
            QVERIFY(writer.waitForFinished(30000));
            QCOMPARE(writer.exitStatus(), QProcess::NormalExit);
            QCOMPARE(writer.exitCode(), 0);
            QSet<qint64> reported;
            for (const QByteArray &line : writer.readAllStandardOutput().split('\n')) {
                if (line.startsWith("stored "))
                    reported.insert(line.mid(7).toLongLong());
            }
            QCOMPARE(reported.size(), 60);
            RawDatabase raw(file);
            QCOMPARE(raw.scalar(QStringLiteral("PRAGMA integrity_check;")).toString(), QStringLiteral("ok"));
            QSet<qint64> present;
            for (const QVariant &id : raw.column(QStringLiteral("SELECT id FROM notes;")))
                present.insert(id.toLongLong());
            QVERIFY((reported - present).isEmpty());
            // The queued batches went in whole or not at all.
            QCOMPARE(raw.scalar(QStringLiteral("SELECT count(*) % 10 FROM notes;")).toInt(), 0);
        }
    }

    void killedWhileUpgradingIsWhollyOldOrWhollyNew()
    {
        // A version-1 file large enough that its upgrade takes a while.
        const QString original = m_dir.filePath(QStringLiteral("version1.sqlite"));
        constexpr int notes = 60000;
        {
            RawDatabase raw(original);
            raw.exec(QStringLiteral(
                "CREATE TABLE IF NOT EXISTS \"notes\" (\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                "\"content\" TEXT NOT NULL, \"created_at\" INTEGER NOT NULL "
                "DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)));"));
            raw.exec(QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                "INSERT INTO notes (content, created_at) SELECT 'note ' || i || ' ' || hex(randomblob(40)), "
                "1700000000 + i FROM n;")
                         .arg(notes));
            raw.exec(QStringLiteral("PRAGMA user_version = 1;"));
        }
        QStringList oldColumns;
        {
            RawDatabase raw(original);
            oldColumns = columnsOf(raw);
        }

        // How long a whole upgrade takes here; kills land anywhere in it.
        const QString timing = m_dir.filePath(QStringLiteral("timing.sqlite"));
        QVERIFY(QFile::copy(original, timing));
        QProcess whole;
        QElapsedTimer clock;
        clock.start();
        whole.start(selfPath, {QStringLiteral("--upgrade"), timing});
        QVERIFY(whole.waitForFinished(60000));
        QCOMPARE(whole.readAllStandardOutput().trimmed(), QByteArray("upgraded ") + QByteArray::number(notes));
        const qint64 span = std::max<qint64>(clock.elapsed(), 50);

        int old = 0, upgraded = 0;
        for (int kill = 0; kill < m_kills; ++kill) {
            const QString file = m_dir.filePath(QStringLiteral("upgrade-%1.sqlite").arg(kill));
            QVERIFY(QFile::copy(original, file));
            QProcess upgrader;
            upgrader.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            upgrader.start(selfPath, {QStringLiteral("--upgrade"), file});
            QVERIFY(upgrader.waitForStarted(10000));
            // The kill is the event under test: it lands at a random moment of the upgrade.
            QTest::qSleep(int(m_random.bounded(span)));
            ::kill(pid_t(upgrader.processId()), SIGKILL);
            QVERIFY(upgrader.waitForFinished(10000));

            RawDatabase raw(file);
            QCOMPARE(raw.scalar(QStringLiteral("PRAGMA integrity_check;")).toString(), QStringLiteral("ok"));
            QCOMPARE(raw.scalar(QStringLiteral("SELECT count(*) FROM notes;")).toInt(), notes);
            QCOMPARE(raw.scalar(QStringLiteral("SELECT sum(created_at) FROM notes;")).toLongLong(),
                qint64(notes) * 1700000000 + qint64(notes) * (notes + 1) / 2);
            const int version = raw.scalar(QStringLiteral("PRAGMA user_version;")).toInt();
            const QStringList columns = columnsOf(raw);
            const QVariant stacks
                = raw.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'stacks';"));
            if (version == 1) {
                QCOMPARE(columns, oldColumns);
                QCOMPARE(stacks.toInt(), 0);
                ++old;
            } else {
                QCOMPARE(version, AppDatabase::schemaVersion);
                QCOMPARE(columns.size(), oldColumns.size() + 5);
                QCOMPARE(stacks.toInt(), 1);
                ++upgraded;
            }
            QFile::remove(file);
            QFile::remove(file + QStringLiteral("-wal"));
            QFile::remove(file + QStringLiteral("-shm"));
        }
        qInfo("after %d kills: %d files wholly old, %d wholly upgraded", m_kills, old, upgraded);
    }
};

int main(int argc, char **argv)
{
    const QByteArray mode = argc == 3 ? QByteArray(argv[1]) : QByteArray();
    if (mode == "--write" || mode == "--upgrade" || mode == "--quit") {
        QCoreApplication app(argc, argv);
        const QString file = QString::fromLocal8Bit(argv[2]);
        if (mode == "--write")
            return runWriter(file);
        if (mode == "--upgrade")
            return runUpgrade(file);
        return runQuitWhileWriting(file);
    }
    QCoreApplication app(argc, argv);
    selfPath = QCoreApplication::applicationFilePath();
    TestCrashSafety test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_crash_safety.moc"
