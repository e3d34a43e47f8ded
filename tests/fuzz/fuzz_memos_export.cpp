// SPDX-License-Identifier: GPL-3.0-or-later
// The Memos reader over one memo's JSON the fuzzer writes, beside a manifest.
#include "tests/fuzz/fuzz_foreign_support.h"

using namespace quillery;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QCoreApplication &app = fuzz::application();
    (void)app;
    fuzz::quietQtMessages();
    fuzz::readForeign(QStringLiteral("memos/m1.json"), fuzz::bytes(data, size),
        [](const SourceTree &tree) { return readMemosExport(tree, ForeignLimits{}); },
        {{QStringLiteral("manifest.json"), QByteArray(R"({"format": "memos-export"})")},
            {QStringLiteral("memos/m1.md"), QByteArray("the memo")}});
    return 0;
}
