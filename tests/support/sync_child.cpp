// SPDX-License-Identifier: GPL-3.0-or-later
// One machine's sync as a process of its own, for the tests that kill it
// part way: syncs a notes file with a server's database in small batches,
// says "batch" after each one, and "done" at the end.
//   sync_child NOTES_FILE SERVER_URL DATABASE BATCH_SIZE
#include "data/local/app_database.h"
#include "features/notes/model/attachment_storage.h"
#include "features/sync/replicator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QTimer>

#include <cstdio>

using namespace quillery;

namespace {

QCoro::Task<> run(QStringList arguments, int *status)
{
    const QString file = arguments.at(1);
    AppDatabase database(AppDatabase::connectionTo([file] { return file; }));
    QNetworkAccessManager network;
    Replicator replicator(&database, &network, CouchEndpoint{QUrl(arguments.at(2)), arguments.at(3), {}, {}},
        AttachmentStorage(QFileInfo(file).dir().filePath(QStringLiteral("attachments"))));
    replicator.setBatchSize(arguments.at(4).toInt());
    QObject::connect(&replicator, &Replicator::progressed, [] {
        std::fputs("batch\n", stdout);
        std::fflush(stdout);
    });
    try {
        auto syncing = replicator.syncOnce();
        co_await syncing;
        std::fputs("done\n", stdout);
        std::fflush(stdout);
        *status = 0;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "sync failed: %s\n", error.what());
        *status = 1;
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 5) {
        std::fputs("usage: sync_child NOTES_FILE SERVER_URL DATABASE BATCH_SIZE\n", stderr);
        return 2;
    }
    int status = 1;
    QTimer::singleShot(0, [&] {
        [](QStringList arguments, int *status) -> QCoro::Task<> {
            auto running = run(arguments, status);
            co_await running;
            QCoreApplication::exit(*status);
        }(QCoreApplication::arguments(), &status);
    });
    return app.exec();
}
