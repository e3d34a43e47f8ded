// SPDX-License-Identifier: GPL-3.0-or-later
// The Google Keep reader over one note's JSON the fuzzer writes.
#include "tests/fuzz/fuzz_foreign_support.h"

using namespace quillery;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QCoreApplication &app = fuzz::application();
    (void)app;
    fuzz::quietQtMessages();
    fuzz::readForeign(QStringLiteral("Keep/note.json"), fuzz::bytes(data, size),
        [](const SourceTree &tree) { return readKeepExport(tree, QStringLiteral("Keep"), ForeignLimits{}); });
    return 0;
}
