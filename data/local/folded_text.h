// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3_context;
struct sqlite3_value;

namespace quillery {

// Appends the full Unicode case folding of `c` (one to three characters: "ß"
// becomes "ss", "İ" becomes "i" and a combining dot, "ς" and "Σ" become "σ").
APP_EXPORT void appendCaseFolded(char32_t c, std::u32string &out);
// The full case folding of a whole text, as UTF-16.
APP_EXPORT QString caseFolded(const QString &text);
// The same of UTF-8, as UTF-8: a byte that is no part of a valid sequence
// becomes U+FFFD, as the matcher below reads it. Folding a folded text
// again leaves it as it is.
APP_EXPORT std::string caseFoldedUtf8(std::string_view utf8Text);

// A LIKE pattern ("%" any run of characters, "_" any one character, no escape
// character) that ignores letter case for every letter: the pattern and each
// text are compared in their full case folding. The database's own LIKE
// folds only A to Z, so "École" would never be found by "É".
class APP_EXPORT FoldedLikePattern {
public:
    explicit FoldedLikePattern(std::string_view utf8Pattern);
    explicit FoldedLikePattern(const QString &pattern);

    // The text, UTF-8; a byte that is no part of a valid sequence counts as one character.
    bool matches(std::string_view utf8Text) const;
    bool matches(const QString &text) const;
    // The same of a text folded already (by caseFoldedUtf8), without
    // folding it again: a pattern without "_" is looked for byte by byte.
    bool matchesFolded(std::string_view foldedUtf8) const;

    // The stretches of the folded pattern that must occur as they stand,
    // split at "%" and "_", in order; empty ones left out.
    std::vector<std::u32string> literalRuns() const;
    // The pattern is "%text%" with no "_" in the text: any text that
    // holds the folded text matches.
    bool isPlainSubstring() const;

private:
    // The pattern split at "%": each piece must occur in order, `kAnyOne` standing for "_".
    std::vector<std::u32string> m_pieces;
    // The pieces as UTF-8, when none holds "_".
    std::optional<std::vector<std::string>> m_bytePieces;
    bool m_anchoredStart = true;
    bool m_anchoredEnd = true;
};

// The SQL function "quillery_like(pattern, text[, stop])": 1 when the text
// matches the pattern as FoldedLikePattern reads it, NULL for a NULL text. The
// optional third argument is a pointer bound with the type `kStopFlagType`,
// a `const std::atomic<bool>`; once it is set, the statement fails with
// SQLITE_INTERRUPT, so a search nobody waits for stops in the middle of its scan.
inline constexpr const char *kFoldedLikeFunction = "quillery_like";
inline constexpr const char *kStopFlagType = "quillery-stop-flag";
APP_EXPORT void foldedLikeFunction(sqlite3_context *context, int argc, sqlite3_value **argv);

} // namespace quillery
