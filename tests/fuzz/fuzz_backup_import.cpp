// SPDX-License-Identifier: GPL-3.0-or-later
// The backup import, over an archive the fuzzer writes, into a real store in
// a temporary folder. Whatever the archive, the import ends (imported or
// refused with a reason) and writes nothing outside the attachments folder.
#include "data/local/app_database.h"
#include "features/backup/import_export_service.h"
#include "platform/directories.h"
#include "platform/file_selector.h"
#include "platform/platform_services.h"
#include "tests/fuzz/fuzz_support.h"

#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <optional>

using namespace quillery;

namespace {

class FolderDirectories final : public Directories {
public:
    explicit FolderDirectories(QString root)
        : m_root(std::move(root))
    {
    }
    QString documentsDirectory() override { return m_root + QStringLiteral("/documents"); }
    QString temporaryDirectory() override { return m_root + QStringLiteral("/tmp"); }
    QString cacheDirectory() override { return m_root + QStringLiteral("/cache"); }

private:
    QString m_root;
};

class ChosenFile final : public FileSelector {
public:
    explicit ChosenFile(QString path)
        : m_path(std::move(path))
    {
    }
    QCoro::Task<std::optional<QString>> openFile(QString, QStringList) override
    {
        co_return std::optional<QString>(m_path);
    }
    QCoro::Task<std::optional<QString>> saveFile(QString, QString, QStringList) override { co_return std::nullopt; }

private:
    QString m_path;
};

struct Workspace {
    QTemporaryDir folder;
    QString archive;
    QString store;
    std::unique_ptr<AppDatabase> database;
    PlatformServices platform;
    int runs = 0;

    Workspace()
        : folder(QDir::tempPath() + QStringLiteral("/quillery-fuzz-XXXXXX"))
    {
        archive = folder.filePath(QStringLiteral("input.quillery"));
        store = folder.filePath(QStringLiteral("notes.sqlite"));
        for (const char *name : {"documents", "tmp", "cache"})
            QDir(folder.path()).mkpath(QString::fromLatin1(name));
        platform.directories = std::make_shared<FolderDirectories>(folder.path());
        platform.files = std::make_shared<ChosenFile>(archive);
        openStore();
    }

    void openStore()
    {
        database.reset();
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(store + suffix);
        const QString file = store;
        database = std::make_unique<AppDatabase>(AppDatabase::connectionTo([file] { return file; }));
    }
};

Workspace &workspace()
{
    static Workspace *shared = new Workspace; // lives as long as the fuzzer
    return *shared;
}

// Every file the import left outside the attachments folder, the store and
// the archive itself.
QStringList strayFiles(const Workspace &space)
{
    QStringList stray;
    QDirIterator it(space.folder.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    const QString attachments = space.folder.filePath(QStringLiteral("documents/attachments/"));
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.startsWith(attachments) || path.startsWith(space.store) || path == space.archive)
            continue;
        stray.append(path);
    }
    return stray;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qputenv("TZ", "UTC");
    quillery::fuzz::quietQtMessages();
    quillery::fuzz::application();
    workspace();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Workspace &space = workspace();
    {
        QFile file(space.archive);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            quillery::fuzz::broken("the archive could not be written");
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    // A fresh store now and then, so the file stays small and each run fast.
    if (++space.runs % 200 == 0)
        space.openStore();

    ImportExportService service(space.database.get(), space.platform);
    bool done = false;
    // Named: the coroutine keeps using the lambda's captures.
    auto importing = [&]() -> QCoro::Task<> {
        try {
            co_await service.importData();
        } catch (const std::exception &) {
            // Refused with a reason.
        }
        done = true;
    };
    auto running = importing();
    QEventLoop loop;
    while (!done)
        loop.processEvents(QEventLoop::WaitForMoreEvents);

    if (!strayFiles(space).isEmpty())
        quillery::fuzz::broken(qPrintable(QStringLiteral("the import wrote outside the attachments folder: ")
            + strayFiles(space).join(QLatin1Char(' '))));
    QDir(space.folder.filePath(QStringLiteral("documents/attachments"))).removeRecursively();
    return 0;
}
