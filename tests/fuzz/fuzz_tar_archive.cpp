// SPDX-License-Identifier: GPL-3.0-or-later
// A tar archive (as a JEX is) the fuzzer writes, opened as an export and
// every file in it read: whatever the bytes, opening ends (read or refused
// with a reason), no name leaves the archive, and no read runs past a file.
#include "features/backup/backup_error.h"
#include "features/backup/byte_stream.h"
#include "features/imports/source_tree.h"
#include "tests/fuzz/fuzz_support.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

using namespace quillery;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QCoreApplication &app = fuzz::application();
    (void)app;
    fuzz::quietQtMessages();
    static QTemporaryDir folder;
    if (!folder.isValid())
        abort();
    // A ustar header's magic, so that every input is read as a tar.
    QByteArray bytes = fuzz::bytes(data, size);
    if (bytes.size() < 512)
        bytes.append(QByteArray(512 - bytes.size(), '\0'));
    bytes.replace(257, 5, "ustar");
    const QString path = folder.filePath(QStringLiteral("export.jex"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        abort();
    file.close();
    try {
        const std::unique_ptr<SourceTree> tree = SourceTree::open(path);
        for (const QString &name : tree->files()) {
            if (name.startsWith(QLatin1Char('/')) || name.split(QLatin1Char('/')).contains(QLatin1String("..")))
                abort();
            const qint64 expected = tree->size(name);
            if (tree->read(name, 1 << 20).size() > expected)
                abort();
        }
    } catch (const BackupError &) {
    }
    return 0;
}
