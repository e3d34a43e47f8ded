// SPDX-License-Identifier: GPL-3.0-or-later
// A link preview page as served: a Content-Type line, then the page's bytes.
// Whatever the page, a picture address kept is http or https.
#include "runner/services/html_metadata.h"
#include "tests/fuzz/fuzz_support.h"

#include <QUrl>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    quillery::fuzz::quietQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto [contentType, body] = quillery::fuzz::headerAndBody(data, size);
    const quillery::LinkPreviewPage page = quillery::host::readLinkPreviewPage(
        body, contentType, QUrl(QStringLiteral("https://example.org/a/page.html")));
    if (!page.imageUrl.isEmpty() && page.imageUrl.scheme() != QStringLiteral("http")
        && page.imageUrl.scheme() != QStringLiteral("https")) {
        quillery::fuzz::broken("a picture address that is not http or https");
    }
    return 0;
}
