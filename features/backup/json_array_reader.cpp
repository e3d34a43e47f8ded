// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/backup/json_array_reader.h"

#include "features/backup/backup_error.h"
#include "features/backup/byte_stream.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>
#include <istream>
#include <streambuf>
#include <vector>

namespace quillery {

namespace {

using json = nlohmann::ordered_json;

constexpr qint64 kJsonChunk = 256 * 1024;

// Anything that is not a hex digit counts as 0. The characters themselves still reach the parser,
// which rejects the bad escape.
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
        , m_raw(static_cast<size_t>(kJsonChunk))
        , m_out(static_cast<size_t>(kJsonChunk))
    {
    }

    // How many strings have been cut short so far.
    quint64 cuts() const { return m_cuts; }

protected:
    int_type underflow() override
    {
        if (gptr() < egptr())
            return traits_type::to_int_type(*gptr());
        // A chunk that lies wholly in the dropped part of a string leaves nothing to pass on.
        // Returning then would look like the end of the text, so reading goes on until some bytes
        // are kept or the input ends.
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
            QCoreApplication::translate("Backup", "The backup is damaged: %1 holds %2.")
                .arg(m_entry, QCoreApplication::translate("Backup", what))
                .toStdString());
    }

    size_t filter(const char *in, size_t size)
    {
        size_t kept = 0;
        auto put = [&](char c) {
            m_out[kept++] = c;
            if (m_depth >= 2 && ++m_elementBytes > m_limits.maxElementBytes)
                tooMuch(QT_TRANSLATE_NOOP("Backup", "an element too large to import"));
        };
        for (size_t i = 0; i < size; ++i) {
            // Most of a list is the text inside strings: plain runs of it go
            // across in one copy.
            if (m_inString && !m_dropping && !m_escaped && m_hexLeft == 0) {
                size_t end = i;
                const size_t room = size_t(std::max<qint64>(0, m_limits.maxStringBytes - m_stringBytes));
                const size_t stop = std::min(size, i + room);
                while (end < stop && in[end] != '"' && in[end] != '\\')
                    ++end;
                if (end > i) {
                    const size_t run = end - i;
                    std::memcpy(m_out.data() + kept, in + i, run);
                    kept += run;
                    m_stringBytes += qint64(run);
                    m_surrogateOpen = false;
                    if (m_depth >= 2 && (m_elementBytes += qint64(run)) > m_limits.maxElementBytes)
                        tooMuch(QT_TRANSLATE_NOOP("Backup", "an element too large to import"));
                    i = end;
                    if (i == size)
                        break;
                }
            }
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
                        tooMuch(QT_TRANSLATE_NOOP("Backup", "values nested too deeply"));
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

// Builds each element of the top-level array in turn and hands it over;
// nothing else is kept. (nlohmann's own tree builder, with a callback per
// event, took half again as long over a list of 100,000 notes.)
class ElementBuilder final : public nlohmann::json_sax<json> {
public:
    // Holds references to the buffer, the name and the visitor, all of which must outlive the
    // parse.
    ElementBuilder(const GuardedJsonBuffer &buffer, const QString &entry, const JsonArrayReader::Visitor &visit)
        : m_buffer(buffer)
        , m_entry(entry)
        , m_visit(visit)
    {
    }

    bool null() override { return value(json(nullptr)); }
    bool boolean(bool v) override { return value(json(v)); }
    bool number_integer(number_integer_t v) override { return value(json(v)); }
    bool number_unsigned(number_unsigned_t v) override { return value(json(v)); }
    bool number_float(number_float_t v, const string_t &) override { return value(json(v)); }
    bool string(string_t &v) override { return value(json(std::move(v))); }
    bool binary(binary_t &v) override { return value(json(std::move(v))); }

    bool start_object(std::size_t) override { return open(json::object()); }
    bool start_array(std::size_t) override
    {
        if (m_level == 0) {
            m_level = 1;
            return true;
        }
        return open(json::array());
    }
    bool key(string_t &k) override
    {
        if (m_level == 2) {
            if (cutSinceLastLook())
                invalid(QCoreApplication::translate("Backup", "holds a key too long to import"));
            m_topKey = k;
        }
        m_key = std::move(k);
        return true;
    }
    bool end_object() override { return close(); }
    bool end_array() override
    {
        if (m_level == 1) {
            m_level = 0;
            return true;
        }
        return close();
    }
    bool parse_error(std::size_t position, const std::string &, const nlohmann::detail::exception &) override
    {
        invalid(QCoreApplication::translate("Backup", "is not valid JSON (at byte %1)").arg(position));
    }

private:
    [[noreturn]] void invalid(const QString &what) const
    {
        throw BackupError(ErrorKind::BackupInvalid,
            QCoreApplication::translate("Backup", "The backup is damaged: %1 %2.").arg(m_entry, what).toStdString());
    }

    // Tells whether a string was cut since the last call, and marks it as seen. The buffer filters
    // a whole chunk ahead of the parser, so a cut matches the string being parsed only if the
    // string limit is at least one chunk, as the default 8 MiB is against 256 KiB.
    bool cutSinceLastLook()
    {
        if (m_buffer.cuts() == m_cutsSeen)
            return false;
        m_cutsSeen = m_buffer.cuts();
        return true;
    }

    // Where a value goes: into the open container, under the last key for an object.
    void place(json &&v)
    {
        // A repeated key replaces the earlier value. `m_key` is left intact, since `open` looks up
        // the same key right after placing a container.
        json &into = *m_open.back();
        if (into.is_object())
            into[m_key] = std::move(v);
        else
            into.push_back(std::move(v));
    }

    bool value(json &&v)
    {
        if (m_level == 0)
            invalid(QCoreApplication::translate("Backup", "is not a list (a JSON array)"));
        if (m_level == 1)
            invalid(QCoreApplication::translate("Backup", "holds an element that is not an object"));
        if (cutSinceLastLook())
            m_cutKeys.insert(m_topKey);
        place(std::move(v));
        return true;
    }

    bool open(json &&container)
    {
        if (m_level == 0)
            invalid(QCoreApplication::translate("Backup", "is not a list (a JSON array)"));
        if (m_level == 1) {
            if (!container.is_object())
                invalid(QCoreApplication::translate("Backup", "holds an element that is not an object"));
            m_element = std::move(container);
            m_open.assign(1, &m_element);
            m_cutKeys.clear();
            m_topKey.clear();
        } else {
            place(std::move(container));
            json &into = *m_open.back();
            m_open.push_back(into.is_object() ? &into[m_key] : &into.back());
        }
        ++m_level;
        return true;
    }

    bool close()
    {
        --m_level;
        m_open.pop_back();
        // Back at level 1 the element is complete. The visitor gets it by reference and may empty
        // it; whatever it leaves is freed before the next one is built.
        if (m_level == 1) {
            m_visit(m_element, m_cutKeys);
            m_element = json();
        }
        return true;
    }

    const GuardedJsonBuffer &m_buffer;
    const QString &m_entry;
    const JsonArrayReader::Visitor &m_visit;
    // 0 outside the list, 1 between its elements, 2 inside an element's object, and one more for
    // each nested container.
    int m_level = 0;
    json m_element;
    // The containers from the element down to the innermost open one, so its size is one less than
    // the level within an element.
    std::vector<json *> m_open;
    std::string m_key;
    std::string m_topKey;
    QSet<std::string> m_cutKeys;
    quint64 m_cutsSeen = 0;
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
    ElementBuilder builder(buffer, m_entryName, visit);
    try {
        json::sax_parse(stream, &builder);
    } catch (const json::exception &error) {
        throw BackupError(ErrorKind::BackupInvalid,
            QCoreApplication::translate("Backup", "The backup is damaged: %1 is not valid JSON (%2).")
                .arg(m_entryName, QString::fromUtf8(error.what()))
                .toStdString());
    }
}

} // namespace quillery
