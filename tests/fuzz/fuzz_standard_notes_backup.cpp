// SPDX-License-Identifier: GPL-3.0-or-later
// The Standard Notes reader over the backup file the fuzzer writes.
#include "tests/fuzz/fuzz_foreign_support.h"

using namespace quillery;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QCoreApplication &app = fuzz::application();
    (void)app;
    fuzz::quietQtMessages();
    fuzz::readForeign(QStringLiteral("backup.txt"), fuzz::bytes(data, size), [](const SourceTree &tree) {
        return readStandardNotesBackup(tree, QStringLiteral("backup.txt"), ForeignLimits{});
    });
    return 0;
}
