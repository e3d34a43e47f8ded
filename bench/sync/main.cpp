// SPDX-License-Identifier: GPL-3.0-or-later
// Sync at scale against a CouchDB-compatible server on this machine
// (pouchdb-server, in memory): the first sync of a store of N notes (one in a
// hundred with a photo) to an empty database, then from it into a fresh
// store, each in a process of its own so that its peak memory is its own;
// then how long a note made on one running machine takes to show on
// another (two sync controllers with automatic sync on, median of 20).
//   sync_probe [NOTES]              (default 100000)
//   sync_probe push|pull FILE URL DATABASE   (one phase, run by the above)
#include "data/local/app_database.h"
#include "data/local/sqlite_connection.h"
#include "features/notes/model/attachment_storage.h"
#include "features/sync/replicator.h"
#include "features/notes/views/note_list_model.h"
#include "features/sync/sync_controller.h"
#include "tests/support/couch_server.h"
#include "tests/support/memory_preferences.h"
#include "tests/support/test_support.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

using namespace quillery;
using namespace quillery::test;

namespace {

long peakKib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toLong();
    }
    return 0;
}

QByteArray photoBytes(int seed)
{
    // A phone-sized picture would make the run long; this one is 200-odd KB.
    QImage image(480, 360, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = random.generate() | 0xff000000u;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return bytes;
}

// A store of `count` notes written straight into the file (as a long use
// would have left it), a photo on every hundredth.
void makeStore(const QString &file, int count)
{
    {
        AppDatabase db(AppDatabase::connectionTo([file] { return file; }));
        await(db.hasAnyNotes());
    }
    const QString images
        = QDir(QFileInfo(file).dir().filePath(QStringLiteral("attachments"))).filePath(QStringLiteral("images"));
    QDir().mkpath(images);
    sqlite3 *db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db,
        "INSERT INTO notes (content, created_at, attachment_type, attachment_path) VALUES (?1, ?2, ?3, ?4)", -1,
        &insert, nullptr);
    const qint64 start = 1700000000;
    for (int i = 0; i < count; ++i) {
        const QByteArray text
            = QStringLiteral("Note %1: the garden needs water, and the basil wants sun.").arg(i).toUtf8();
        sqlite3_bind_text(insert, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 2, start + i * 60);
        if (i % 100 == 0) {
            const QString path = QDir(images).filePath(QStringLiteral("img_%1.jpg").arg(i));
            QFile out(path);
            out.open(QIODevice::WriteOnly);
            out.write(photoBytes(i));
            const QByteArray p = path.toUtf8();
            sqlite3_bind_text(insert, 3, "image", -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 4, p.constData(), int(p.size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_null(insert, 3);
            sqlite3_bind_null(insert, 4);
        }
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

int phase(const QStringList &arguments)
{
    const QString file = arguments.at(2);
    AppDatabase db(AppDatabase::connectionTo([file] { return file; }));
    QNetworkAccessManager network;
    Replicator replicator(&db, &network, CouchEndpoint{QUrl(arguments.at(3)), arguments.at(4), {}, {}},
        AttachmentStorage(QFileInfo(file).dir().filePath(QStringLiteral("attachments"))));
    // The timeline open, as in the window: what arrives reaches its list.
    NoteListModel timeline;
    await(timeline.show(&db, NoteScope::timeline()));
    QElapsedTimer clock;
    clock.start();
    try {
        await(replicator.syncOnce());
    } catch (const std::exception &error) {
        std::fprintf(stderr, "sync failed: %s\n", error.what());
        return 1;
    }
    const qint64 ms = clock.elapsed();
    const qint64 moved
        = arguments.at(1) == QLatin1String("push") ? replicator.progress().sent : replicator.progress().received;
    std::printf("%s %lld %lld %ld\n", qPrintable(arguments.at(1)), moved, ms, peakKib());
    return 0;
}

struct Running {
    QTemporaryDir dir;
    std::unique_ptr<AppDatabase> db;
    std::unique_ptr<SyncController> controller;
    Running(const QUrl &server, const QString &database)
    {
        const QString file = dir.filePath(QStringLiteral("quillery.sqlite"));
        db = std::make_unique<AppDatabase>(AppDatabase::connectionTo([file] { return file; }));
        await(db->hasAnyNotes());
        controller = std::make_unique<SyncController>(db.get(), std::make_shared<MemoryPreferences>(), nullptr,
            AttachmentStorage(dir.filePath(QStringLiteral("attachments"))), SyncController::Options{});
        controller->connectTo(server.toString(), database, {}, {});
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 5)
        return phase(arguments);
    const int count = arguments.size() > 1 ? arguments.at(1).toInt() : 100000;

    CouchServer server;
    if (!server.isRunning()) {
        std::fprintf(stderr, "%s\n", qPrintable(server.failure()));
        return 1;
    }
    server.request("PUT", QStringLiteral("/first"));
    QTemporaryDir dir;
    const QString a = QDir(dir.filePath(QStringLiteral("a"))).filePath(QStringLiteral("quillery.sqlite"));
    const QString b = QDir(dir.filePath(QStringLiteral("b"))).filePath(QStringLiteral("quillery.sqlite"));
    QDir().mkpath(QFileInfo(a).path());
    QDir().mkpath(QFileInfo(b).path());
    makeStore(a, count);
    std::printf("store of %d notes, %d photos\n", count, (count + 99) / 100);

    std::vector<double> rates;
    for (const auto &[mode, file] : {std::pair{QStringLiteral("push"), a}, std::pair{QStringLiteral("pull"), b}}) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(
            QCoreApplication::applicationFilePath(), {mode, file, server.url().toString(), QStringLiteral("first")});
        child.waitForFinished(-1);
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        if (child.exitCode() != 0 || figures.size() != 4) {
            std::fprintf(stderr, "the %s phase failed\n", qPrintable(mode));
            return 1;
        }
        const double ms = figures[2].toDouble();
        rates.push_back(figures[1].toDouble() / (ms / 1000));
        std::printf("first sync, %s: %lld notes in %.1f s = %.0f notes/s, peak memory %.0f MiB\n",
            mode == QLatin1String("push") ? "to an empty server" : "into a fresh store", figures[1].toLongLong(),
            ms / 1000, figures[1].toDouble() / (ms / 1000), figures[3].toDouble() / 1024);
    }

    // The reference client on the same server: the same number of notes
    // and photos sent to an empty database, and the probe's database taken
    // into a fresh store.
    const QString reference
        = QDir(QStringLiteral(QUILLERY_SOURCE_DIR)).filePath(QStringLiteral("bench/sync/pouch_reference.js"));
    const QString photo = dir.filePath(QStringLiteral("photo.jpg"));
    {
        QFile out(photo);
        out.open(QIODevice::WriteOnly);
        out.write(photoBytes(0));
    }
    server.request("PUT", QStringLiteral("/reference"));
    for (const auto &[mode, database] : {std::pair{QStringLiteral("push"), QStringLiteral("reference")},
             std::pair{QStringLiteral("pull"), QStringLiteral("first")}}) {
        QProcess node;
        node.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList arguments{reference, mode, server.url().toString(), database};
        if (mode == QLatin1String("push"))
            arguments << QString::number(count) << photo;
        node.start(QStringLiteral("node"), arguments);
        node.waitForFinished(-1);
        const QList<QByteArray> figures = node.readAllStandardOutput().trimmed().split(' ');
        if (node.exitCode() != 0 || figures.size() != 3) {
            std::fprintf(stderr, "the reference client's %s failed\n", qPrintable(mode));
            return 1;
        }
        const double rate = figures[1].toDouble() / (figures[2].toDouble() / 1000);
        const double ours = mode == QLatin1String("push") ? rates[0] : rates[1];
        std::printf("reference client (PouchDB, leveldb), %s: %lld documents in %.1f s = %.0f documents/s; "
                    "Quillery at %.2fx its rate\n",
            qPrintable(mode), figures[1].toLongLong(), figures[2].toDouble() / 1000, rate, ours / rate);
    }

    // A change on one running machine, seen on the other.
    server.request("PUT", QStringLiteral("/live"));
    Running one(server.url(), QStringLiteral("live"));
    Running two(server.url(), QStringLiteral("live"));
    for (Running *machine : {&one, &two})
        waitUntil([machine] { return machine->controller->lastSync().has_value(); }, 30000);
    std::vector<double> latencies;
    for (int i = 0; i < 20; ++i) {
        const QString text = QStringLiteral("Live note %1").arg(i);
        bool arrived = false;
        QElapsedTimer clock;
        auto connection = QObject::connect(two.db.get(), &AppDatabase::changed, [&](const StoreChanges &changes) {
            for (const ListedNote &row : changes.rows) {
                if (row.note.content == text)
                    arrived = true;
            }
        });
        clock.start();
        await(one.db->addNote(text));
        if (!waitUntil([&] { return arrived; }, 30000)) {
            std::fprintf(stderr, "the note did not arrive\n");
            return 1;
        }
        latencies.push_back(double(clock.nsecsElapsed()) / 1e6);
        QObject::disconnect(connection);
    }
    std::sort(latencies.begin(), latencies.end());
    std::printf("a change on one machine to its row on the other: median %.0f ms, slowest %.0f ms (20 notes)\n",
        latencies[latencies.size() / 2], latencies.back());
    return 0;
}
