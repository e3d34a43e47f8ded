// SPDX-License-Identifier: GPL-3.0-or-later
// The Markdown reader over a note file the fuzzer writes: front matter,
// replies after their markers, links to pictures and sounds.
#include "tests/fuzz/fuzz_foreign_support.h"

using namespace quillery;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QCoreApplication &app = fuzz::application();
    (void)app;
    fuzz::quietQtMessages();
    fuzz::readForeign(QStringLiteral("Stack/note.md"), fuzz::bytes(data, size),
        [](const SourceTree &tree) { return readMarkdownFolder(tree, ForeignLimits{}); });
    return 0;
}
