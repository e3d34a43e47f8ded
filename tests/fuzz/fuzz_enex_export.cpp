// SPDX-License-Identifier: GPL-3.0-or-later
// The Evernote reader over the .enex file the fuzzer writes, its notes'
// ENML among them.
#include "features/imports/enex_reader.h"
#include "tests/fuzz/fuzz_foreign_support.h"

using namespace quillery;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QCoreApplication &app = fuzz::application();
    (void)app;
    fuzz::quietQtMessages();
    fuzz::readForeign(QStringLiteral("Notes.enex"), fuzz::bytes(data, size),
        [](const SourceTree &tree) { return readEnexExport(tree, {QStringLiteral("Notes.enex")}, ForeignLimits{}); });
    return 0;
}
