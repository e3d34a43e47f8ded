// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/backup/json_array_reader.h"

#include "features/backup/backup_error.h"
#include "features/backup/byte_stream.h"

#include <istream>
#include <streambuf>
#include <vector>

namespace quillery {

namespace {

using json = nlohmann::ordered_json;

constexpr qint64 kChunk = 256 * 1024;

unsigned hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return unsigned(c - '0');
    if (c >= 'a' && c <= 'f')
        return unsigned(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return unsigned(c - 'A' + 10);
    return 0;
}

// Passes the JSON text through while keeping the parser's memory bounded:
// the parser holds a whole string token and a whole element at a time, so an
// overlong string is cut short (at a character boundary, its closing quote
// kept) and an overlong or too deeply nested element stops the read.
class GuardedJsonBuffer final : public std::streambuf {
public:
    GuardedJsonBuffer(ByteStream &input, const QString &entry, const JsonArrayReader::Limits &limits)
        : m_input(input)
        , m_entry(entry)
        , m_limits(limits)
        , m_raw(static_cast<size_t>(kChunk))
        , m_out(static_cast<size_t>(kChunk))
    {
    }

    // How many strings have been cut short so far.
    quint64 cuts() const { return m_cuts; }

protected:
    int_type underflow() override
    {
        if (gptr() < egptr())
            return traits_type::to_int_type(*gptr());
        for (;;) {
            const qint64 got = m_input.read(m_raw.data(), qint64(m_raw.size()));
            if (got == 0)
                return traits_type::eof();
            const size_t kept = filter(m_raw.data(), size_t(got));
            if (kept > 0) {
                setg(m_out.data(), m_out.data(), m_out.data() + kept);
                return traits_type::to_int_type(*gptr());
            }
        }
    }

private:
    [[noreturn]] void tooMuch(const char *what) const
    {
        throw BackupError(ErrorKind::BackupInvalid,
                          QStringLiteral("The backup is damaged: %1 holds %2.").arg(m_entry, QLatin1String(what)).toStdString());
    }

    size_t filter(const char *in, size_t size)
    {
        size_t kept = 0;
        auto put = [&](char c) {
            m_out[kept++] = c;
            if (m_depth >= 2 && ++m_elementBytes > m_limits.maxElementBytes)
                tooMuch("an element too large to import");
        };
        for (size_t i = 0; i < size; ++i) {
            const char c = in[i];
            const auto byte = static_cast<unsigned char>(c);
            if (!m_inString) {
                switch (c) {
                case '"':
                    m_inString = true;
                    m_escaped = false;
                    m_dropping = false;
                    m_hexLeft = 0;
                    m_surrogateOpen = false;
                    m_stringBytes = 0;
                    break;
                case '[':
                case '{':
                    if (++m_depth > m_limits.maxDepth)
                        tooMuch("values nested too deeply");
                    break;
                case ']':
                case '}':
                    if (m_depth > 0 && --m_depth < 2)
                        m_elementBytes = 0;
                    break;
                default:
                    break;
                }
                put(c);
                continue;
            }
            if (m_dropping) {
                if (m_escaped) {
                    m_escaped = false;
                } else if (c == '\\') {
                    m_escaped = true;
                } else if (c == '"') {
                    m_inString = false;
                    m_dropping = false;
                    put(c);
                }
                continue;
            }
            if (m_hexLeft > 0) {
                m_hexValue = m_hexValue * 16 + hexDigit(c);
                if (--m_hexLeft == 0)
                    m_surrogateOpen = m_hexValue >= 0xD800 && m_hexValue <= 0xDBFF;
            } else if (m_escaped) {
                m_escaped = false;
                if (c == 'u') {
                    m_hexLeft = 4;
                    m_hexValue = 0;
                }
            } else if (c == '"') {
                m_inString = false;
                put(c);
                continue;
            } else if (m_stringBytes >= m_limits.maxStringBytes && (byte & 0xC0) != 0x80 && !m_surrogateOpen) {
                // Cut where a character starts: never inside one, inside an
                // escape, or between the two halves of an escaped pair.
                m_dropping = true;
                m_escaped = c == '\\';
                ++m_cuts;
                continue;
            } else if (c == '\\') {
                m_escaped = true;
            } else {
                m_surrogateOpen = false;
            }
            ++m_stringBytes;
            put(c);
        }
        return kept;
    }

    ByteStream &m_input;
    const QString &m_entry;
    JsonArrayReader::Limits m_limits;
    std::vector<char> m_raw;
    std::vector<char> m_out;
    bool m_inString = false;
    bool m_escaped = false;
    bool m_dropping = false;
    // Inside a \uXXXX escape: digits still to come, and its value so far.
    int m_hexLeft = 0;
    unsigned m_hexValue = 0;
    // The last escape was the first half of a pair; the second must follow it.
    bool m_surrogateOpen = false;
    qint64 m_stringBytes = 0;
    qint64 m_elementBytes = 0;
    int m_depth = 0;
    quint64 m_cuts = 0;
};

} // namespace

JsonArrayReader::JsonArrayReader(ByteStream &input, QString entryName, Limits limits)
    : m_input(input)
    , m_entryName(std::move(entryName))
    , m_limits(limits)
{
}

void JsonArrayReader::forEach(const Visitor &visit)
{
    GuardedJsonBuffer buffer(m_input, m_entryName, m_limits);
    std::istream stream(&buffer);
    bool topSeen = false;
    quint64 cutsSeen = 0;
    std::string key;
    QSet<std::string> cutKeys;
    auto invalid = [&](const QString &what) {
        throw BackupError(ErrorKind::BackupInvalid, QStringLiteral("The backup is damaged: %1 %2.").arg(m_entryName, what).toStdString());
    };
    auto take = [&](int depth, json::parse_event_t event, json &parsed) -> bool {
        if (depth == 0 && !topSeen) {
            topSeen = true;
            if (event != json::parse_event_t::array_start)
                invalid(QStringLiteral("is not a list (a JSON array)"));
            return true;
        }
        if (buffer.cuts() != cutsSeen) {
            cutsSeen = buffer.cuts();
            if (depth == 2 && event == json::parse_event_t::key)
                invalid(QStringLiteral("holds a key too long to import"));
            cutKeys.insert(key);
        }
        if (depth == 2 && event == json::parse_event_t::key)
            key = parsed.is_string() ? parsed.get<std::string>() : std::string();
        if (depth == 1) {
            switch (event) {
            case json::parse_event_t::object_start:
                cutKeys.clear();
                key.clear();
                break;
            case json::parse_event_t::object_end:
                visit(parsed, cutKeys);
                return false;
            case json::parse_event_t::value:
            case json::parse_event_t::array_end:
                invalid(QStringLiteral("holds an element that is not an object"));
            default:
                break;
            }
        }
        return true;
    };
    try {
        // What is left of the tree is the empty array the callback kept.
        [[maybe_unused]] const json emptied = json::parse(stream, take);
    } catch (const json::parse_error &error) {
        invalid(QStringLiteral("is not valid JSON (at byte %1)").arg(error.byte));
    } catch (const json::exception &error) {
        invalid(QStringLiteral("is not valid JSON (%1)").arg(QString::fromUtf8(error.what())));
    }
}

} // namespace quillery
