// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/link_preview_fetcher.h"

#include <QNetworkAccessManager>
#include <QPointer>

#include <chrono>
#include <memory>

namespace quillery::host {

// Link previews over Qt Network: one GET per page and per picture, redirects
// followed by hand so that each hop is checked, and the page read only as far
// as its head. Decoding and parsing run on the thread pool.
class QtLinkPreviewFetcher final : public LinkPreviewFetcher {
public:
    struct Limits {
        // For the whole request, redirects included.
        std::chrono::milliseconds timeout{10000};
        int maxRedirects = 5;
        // A page is read this far at most; what came by then is parsed.
        qint64 maxPageBytes = 2 * 1024 * 1024;
        // A larger picture is not shown at all.
        qint64 maxImageBytes = 5 * 1024 * 1024;
    };

    QtLinkPreviewFetcher();
    explicit QtLinkPreviewFetcher(Limits limits);
    ~QtLinkPreviewFetcher() override;

    QCoro::Task<LinkPreviewPage> fetchPage(QUrl url) override;
    QCoro::Task<QImage> fetchImage(QUrl url, QSize maxSize) override;

private:
    Limits m_limits;
    std::unique_ptr<QNetworkAccessManager> m_network;
};

} // namespace quillery::host
