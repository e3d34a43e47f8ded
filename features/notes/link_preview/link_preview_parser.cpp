// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/link_preview/link_preview_parser.h"

#include <QRegularExpression>
#include <QUrl>

namespace quillery {

namespace {

const QRegularExpression &urlPattern()
{
    // Any white space ends a link, the no-break and ideographic spaces
    // people type after one included (Unicode properties on).
    static const QRegularExpression pattern(QStringLiteral(R"(((https?:\/\/)|www\.)[^\s<>()]+)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

bool isTrailingPunctuation(QChar c)
{
    switch (c.unicode()) {
    case '.':
    case ',':
    case '!':
    case '?':
    case ')':
    case ']':
    case '}':
    case '>':
    case '"':
    case '\'':
        return true;
    default:
        return false;
    }
}

} // namespace

std::optional<QString> LinkPreviewParser::extractFirstLink(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    auto matches = urlPattern().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        if (auto link = normalizeUrl(trimTrailingPunctuation(match.captured(0))))
            return link;
    }
    return std::nullopt;
}

QString LinkPreviewParser::trimTrailingPunctuation(const QString &candidate)
{
    qsizetype end = candidate.size();
    while (end > 0 && candidate.at(end - 1).isSpace())
        --end;
    while (end > 0 && isTrailingPunctuation(candidate.at(end - 1)))
        --end;
    return candidate.left(end);
}

std::optional<QString> LinkPreviewParser::normalizeUrl(const QString &candidate)
{
    const QString trimmed = candidate.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    static const QRegularExpression scheme(QStringLiteral("^https?:"), QRegularExpression::CaseInsensitiveOption);
    const QString withScheme = scheme.match(trimmed).hasMatch() ? trimmed : QStringLiteral("https://") + trimmed;
    const QUrl url(withScheme, QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    // Turns down single-word hosts such as "localhost".
    if (!url.host().contains(QLatin1Char('.')))
        return std::nullopt;
    return withScheme;
}

} // namespace quillery
