// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_error.h"
#include "platform/app_export.h"
#include "platform/link_preview_error.h"
#include "platform/link_preview_page.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

namespace quillery {

// Reads web pages and their pictures for link previews. Every request it
// makes carries the same browser-like User-Agent, stores no cookies and
// reaches only http and https addresses, redirects included.
class APP_EXPORT LinkPreviewFetcher {
public:
    static constexpr const char *serviceName = "link-preview-fetcher";
    // Sites answer a browser with the page a person sees; some refuse
    // anything else.
    static constexpr const char *userAgent
        = "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
          "Chrome/58.0.3029.110 Safari/537.3";

    virtual ~LinkPreviewFetcher();

    // The page's title, description and picture address. Throws
    // LinkPreviewError when the page cannot be read as HTML.
    virtual QCoro::Task<LinkPreviewPage> fetchPage(QUrl url) = 0;
    // The picture, decoded away from the UI thread and scaled down to fit
    // `maxSize`. Throws LinkPreviewError when it is not a raster image.
    virtual QCoro::Task<QImage> fetchImage(QUrl url, QSize maxSize) = 0;
};

} // namespace quillery
