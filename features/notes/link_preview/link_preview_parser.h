// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QString>

#include <optional>

namespace quillery {

// Finds the first web link in a note's text. Runs for every bubble and every
// keystroke in the composer, so it is a single linear scan and never touches
// the network.
class APP_EXPORT LinkPreviewParser {
public:
    LinkPreviewParser() = delete;

    // The first usable link, normalised: trailing punctuation removed and
    // "https://" put in front when the text has no http(s) scheme.
    static std::optional<QString> extractFirstLink(const QString &text);

    static QString trimTrailingPunctuation(const QString &candidate);
    static std::optional<QString> normalizeUrl(const QString &candidate);
};

} // namespace quillery
