// SPDX-License-Identifier: GPL-3.0-or-later
// The Joplin reader over one item of a RAW export the fuzzer writes, beside
// a notebook, a tag and a resource it may name.
#include "tests/fuzz/fuzz_foreign_support.h"

using namespace quillery;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QCoreApplication &app = fuzz::application();
    (void)app;
    fuzz::quietQtMessages();
    fuzz::readForeign(QStringLiteral("item.md"), fuzz::bytes(data, size),
        [](const SourceTree &tree) { return readJoplinExport(tree, ForeignLimits{}); },
        {{QStringLiteral("folder.md"), "Notebook\n\nid: f1\nparent_id: f1\ntype_: 2"},
            {QStringLiteral("tag.md"), "tag\n\nid: t1\ntype_: 5"},
            {QStringLiteral("resource.md"),
                "a.jpg\n\nid: aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa1\nmime: image/jpeg\nfile_extension: jpg\ntype_: 4"},
            {QStringLiteral("resources/aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa1.jpg"), QByteArray("\xff\xd8\xff", 3)}});
    return 0;
}
