// SPDX-License-Identifier: GPL-3.0-or-later
// The first link of a note's text. Whatever the text, a link found is an
// http or https address with a host.
#include "features/notes/link_preview/link_preview_parser.h"
#include "tests/fuzz/fuzz_support.h"

#include <QUrl>

using quillery::LinkPreviewParser;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    quillery::fuzz::quietQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(quillery::fuzz::bytes(data, size));
    const std::optional<QString> link = LinkPreviewParser::extractFirstLink(text);
    if (link) {
        const QUrl url(*link);
        if (!url.isValid() || (url.scheme() != QStringLiteral("http") && url.scheme() != QStringLiteral("https"))
            || url.host().isEmpty()) {
            quillery::fuzz::broken("the first link is not an http or https address with a host");
        }
    }
    return 0;
}
