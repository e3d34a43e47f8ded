// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/local/folded_text.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <utility>

namespace quillery {

namespace {

struct FoldEntry {
    char32_t from;
    char32_t to[3];
};

#include "data/local/case_folding_table.inc"

// Stands for "_" in a folded pattern: no character has this value.
constexpr char32_t kAnyOne = 0xFFFFFFFFu;
constexpr char32_t kReplacement = 0xFFFD;

// One character of UTF-8 at `p`, which moves past it. A byte that starts no
// valid sequence is one character of its own.
char32_t nextUtf8(const unsigned char *&p, const unsigned char *end)
{
    const unsigned lead = *p++;
    if (lead < 0x80)
        return lead;
    int extra = 0;
    char32_t value = 0;
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        value = lead & 0x1F;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        value = lead & 0x0F;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        value = lead & 0x07;
        least = 0x10000;
    } else {
        return kReplacement;
    }
    if (end - p < extra)
        return kReplacement;
    for (int i = 0; i < extra; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return kReplacement;
        value = (value << 6) | (p[i] & 0x3F);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value < 0xE000))
        return kReplacement;
    p += extra;
    return value;
}

// Writes the folding of `c` at `out` and returns the end of what it wrote.
char32_t *writeFolded(char32_t c, char32_t *out)
{
    if (c < 0x80) {
        *out++ = (c - U'A' < 26u) ? (c | 0x20) : c;
        return out;
    }
    const auto *end = std::end(kFoldTable);
    const auto *entry
        = std::lower_bound(std::begin(kFoldTable), end, c, [](const FoldEntry &e, char32_t v) { return e.from < v; });
    if (entry == end || entry->from != c) {
        *out++ = c;
        return out;
    }
    for (char32_t to : entry->to) {
        if (!to)
            break;
        *out++ = to;
    }
    return out;
}

// The folded text of one row, kept between rows: the scan of a search
// folds every note, and a fresh buffer for each would cost more than the fold.
struct FoldBuffer {
    std::vector<char32_t> chars;
    size_t size = 0;
};

void foldUtf8(std::string_view text, FoldBuffer &buffer)
{
    // A character of n UTF-8 bytes folds to at most three characters, and
    // only characters of two bytes or more fold to more than one.
    const size_t most = text.size() + text.size() / 2 + 3;
    if (buffer.chars.size() < most)
        buffer.chars.resize(most);
    char32_t *out = buffer.chars.data();
    auto *p = reinterpret_cast<const unsigned char *>(text.data());
    const auto *end = p + text.size();
    while (p < end) {
        const unsigned byte = *p;
        if (byte < 0x80) {
            *out++ = (byte - 'A' < 26u) ? (byte | 0x20) : byte;
            ++p;
            continue;
        }
        out = writeFolded(nextUtf8(p, end), out);
    }
    buffer.size = size_t(out - buffer.chars.data());
}

bool pieceAt(const char32_t *text, const std::u32string &piece)
{
    for (size_t i = 0; i < piece.size(); ++i) {
        if (piece[i] != kAnyOne && piece[i] != text[i])
            return false;
    }
    return true;
}

constexpr size_t kNowhere = size_t(-1);

// The leftmost place in [from, end) where the piece occurs whole.
size_t findPiece(const char32_t *text, size_t from, size_t end, const std::u32string &piece)
{
    const size_t length = piece.size();
    if (length == 0)
        return from;
    if (end < from || end - from < length)
        return kNowhere;
    const size_t lastStart = end - length;
    const char32_t first = piece.front();
    for (size_t i = from; i <= lastStart; ++i) {
        if (first != kAnyOne) {
            const char32_t *hit = std::find(text + i, text + lastStart + 1, first);
            if (hit == text + lastStart + 1)
                return kNowhere;
            i = size_t(hit - text);
        }
        if (pieceAt(text + i, piece))
            return i;
    }
    return kNowhere;
}

bool matchFolded(const std::vector<std::u32string> &pieces, bool anchoredStart, bool anchoredEnd, const char32_t *text,
    size_t length)
{
    if (pieces.size() == 1)
        return length == pieces.front().size() && pieceAt(text, pieces.front());
    // Every piece but the anchored ends may float; the leftmost place of
    // each leaves the most room for the ones after it.
    size_t from = 0;
    size_t end = length;
    size_t first = 0;
    size_t last = pieces.size();
    if (anchoredStart) {
        const auto &piece = pieces.front();
        if (length < piece.size() || !pieceAt(text, piece))
            return false;
        from = piece.size();
        first = 1;
    }
    if (anchoredEnd) {
        const auto &piece = pieces.back();
        if (length - from < piece.size() || !pieceAt(text + length - piece.size(), piece))
            return false;
        end = length - piece.size();
        last -= 1;
    }
    for (size_t i = first; i < last; ++i) {
        const size_t hit = findPiece(text, from, end, pieces[i]);
        if (hit == kNowhere)
            return false;
        from = hit + pieces[i].size();
    }
    return true;
}

thread_local FoldBuffer t_rowBuffer;

} // namespace

void appendCaseFolded(char32_t c, std::u32string &out)
{
    char32_t folded[3];
    const char32_t *end = writeFolded(c, folded);
    out.append(folded, size_t(end - folded));
}

QString caseFolded(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    FoldBuffer buffer;
    foldUtf8(std::string_view(utf8.constData(), size_t(utf8.size())), buffer);
    return QString::fromUcs4(buffer.chars.data(), qsizetype(buffer.size));
}

std::string caseFoldedUtf8(std::string_view utf8Text)
{
    FoldBuffer buffer;
    foldUtf8(utf8Text, buffer);
    std::string out;
    out.reserve(buffer.size + buffer.size / 4);
    for (size_t i = 0; i < buffer.size; ++i) {
        const char32_t c = buffer.chars[i];
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::vector<std::u32string> FoldedLikePattern::literalRuns() const
{
    std::vector<std::u32string> runs;
    for (const std::u32string &piece : m_pieces) {
        std::u32string run;
        for (char32_t c : piece) {
            if (c != kAnyOne) {
                run.push_back(c);
                continue;
            }
            if (!run.empty())
                runs.push_back(std::exchange(run, {}));
        }
        if (!run.empty())
            runs.push_back(std::move(run));
    }
    return runs;
}

bool FoldedLikePattern::isPlainSubstring() const
{
    if (m_anchoredStart || m_anchoredEnd || m_pieces.size() != 3 || !m_pieces.front().empty()
        || !m_pieces.back().empty())
        return false;
    const std::u32string &middle = m_pieces[1];
    return std::find(middle.begin(), middle.end(), kAnyOne) == middle.end();
}

FoldedLikePattern::FoldedLikePattern(std::string_view utf8Pattern)
{
    m_pieces.emplace_back();
    m_anchoredStart = utf8Pattern.empty() || utf8Pattern.front() != '%';
    m_anchoredEnd = utf8Pattern.empty() || utf8Pattern.back() != '%';
    auto *p = reinterpret_cast<const unsigned char *>(utf8Pattern.data());
    const auto *end = p + utf8Pattern.size();
    while (p < end) {
        const char32_t c = nextUtf8(p, end);
        if (c == U'%')
            m_pieces.emplace_back();
        else if (c == U'_')
            m_pieces.back().push_back(kAnyOne);
        else
            appendCaseFolded(c, m_pieces.back());
    }
    std::vector<std::string> bytes;
    for (const std::u32string &piece : m_pieces) {
        if (std::find(piece.begin(), piece.end(), kAnyOne) != piece.end())
            return;
        bytes.push_back(QString::fromUcs4(piece.data(), qsizetype(piece.size())).toStdString());
    }
    m_bytePieces = std::move(bytes);
}

FoldedLikePattern::FoldedLikePattern(const QString &pattern)
    : FoldedLikePattern(std::string_view(pattern.toUtf8().toStdString()))
{
}

bool FoldedLikePattern::matches(std::string_view utf8Text) const
{
    foldUtf8(utf8Text, t_rowBuffer);
    return matchFolded(m_pieces, m_anchoredStart, m_anchoredEnd, t_rowBuffer.chars.data(), t_rowBuffer.size);
}

bool FoldedLikePattern::matchesFolded(std::string_view text) const
{
    if (!m_bytePieces)
        return matches(text);
    // UTF-8 finds a character's bytes only where that character starts.
    const std::vector<std::string> &pieces = *m_bytePieces;
    size_t at = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const std::string_view piece = pieces[i];
        const bool last = i + 1 == pieces.size();
        if (i == 0 && m_anchoredStart) {
            if (!text.starts_with(piece))
                return false;
            at = piece.size();
        } else if (last && m_anchoredEnd) {
            return text.size() >= at + piece.size() && text.ends_with(piece);
        } else {
            const size_t found = text.find(piece, at);
            if (found == std::string_view::npos)
                return false;
            at = found + piece.size();
        }
        if (last)
            return !m_anchoredEnd || at == text.size();
    }
    return true;
}

bool FoldedLikePattern::matches(const QString &text) const
{
    const QByteArray utf8 = text.toUtf8();
    return matches(std::string_view(utf8.constData(), size_t(utf8.size())));
}

void foldedLikeFunction(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (argc >= 3) {
        const auto *stop = static_cast<const std::atomic<bool> *>(sqlite3_value_pointer(argv[2], kStopFlagType));
        if (stop && stop->load(std::memory_order_relaxed)) {
            sqlite3_result_error_code(context, SQLITE_INTERRUPT);
            return;
        }
    }
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // The pattern is the same for every row of a statement: it is read once
    // and kept with the statement.
    auto *pattern = static_cast<const FoldedLikePattern *>(sqlite3_get_auxdata(context, 0));
    std::optional<FoldedLikePattern> unkept;
    if (!pattern) {
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
        const std::string_view source(text ? text : "", size_t(sqlite3_value_bytes(argv[0])));
        sqlite3_set_auxdata(context, 0, new FoldedLikePattern(source),
            [](void *kept) { delete static_cast<FoldedLikePattern *>(kept); });
        pattern = static_cast<const FoldedLikePattern *>(sqlite3_get_auxdata(context, 0));
        if (!pattern)
            pattern = &unkept.emplace(source);
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[1]));
    const std::string_view row(text ? text : "", size_t(sqlite3_value_bytes(argv[1])));
    sqlite3_result_int(context, pattern->matches(row) ? 1 : 0);
}

} // namespace quillery
