// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/link_preview_fetcher.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QUrl>

namespace quillery::host {

// The text of a page, decoded by the first of these that names an encoding
// Quillery knows: the charset of the Content-Type header, a byte-order mark,
// a <meta charset> or http-equiv Content-Type in the head. Without one the
// bytes are UTF-8, and each byte that is not valid UTF-8 is read as
// Windows-1252, as the pages of older editors need.
QString decodePageText(const QByteArray &bytes, QByteArrayView contentType);

// The encoding name QStringDecoder knows for a charset label as pages and
// servers write it ("latin1", "x-sjis", "utf8", ...); empty when unknown.
QByteArray encodingForLabel(QByteArrayView label);

// The charset parameter of a Content-Type value, unquoted; empty when none.
QByteArray charsetParameter(QByteArrayView contentType);

// What a page's markup says about it: the first non-empty value of each kind,
// preferring Open Graph, then Twitter cards, then plain HTML. Values are
// decoded once and their white space collapsed; `image` is as written.
struct HtmlMetadata {
    QString title;
    QString description;
    QString image;
};
HtmlMetadata readHtmlMetadata(const QString &html);

// The page as a preview shows it: decoded, read, and its picture's address
// made absolute against `finalUrl` (http and https only).
LinkPreviewPage readLinkPreviewPage(const QByteArray &bytes, const QByteArray &contentType, const QUrl &finalUrl);

// Whether a Content-Type names an HTML document.
bool isHtmlContentType(QByteArrayView contentType);

} // namespace quillery::host
