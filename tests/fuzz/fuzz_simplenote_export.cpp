// SPDX-License-Identifier: GPL-3.0-or-later
// The Simplenote reader over the notes.json the fuzzer writes.
#include "tests/fuzz/fuzz_foreign_support.h"

using namespace quillery;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QCoreApplication &app = fuzz::application();
    (void)app;
    fuzz::quietQtMessages();
    fuzz::readForeign(QStringLiteral("source/notes.json"), fuzz::bytes(data, size), [](const SourceTree &tree) {
        return readSimplenoteExport(tree, QStringLiteral("source/notes.json"), ForeignLimits{});
    });
    return 0;
}
