// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_error.h"
#include "platform/app_export.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

namespace quillery {

// What a web page says about itself, for a link's preview card.
struct LinkPreviewPage {
    // Entities decoded, runs of white space made one space, trimmed; empty
    // when the page gives none.
    QString title;
    QString description;
    // Absolute http(s) address of the page's picture, resolved against the
    // page's address after redirects; empty when the page names none.
    QUrl imageUrl;

    bool operator==(const LinkPreviewPage &) const = default;
};

} // namespace quillery
