// SPDX-License-Identifier: GPL-3.0-or-later
#include "runner/services/html_metadata.h"

#include "platform/url_opener.h"

#include <QStringDecoder>

#include <gumbo.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace quillery::host {

namespace {

// The parser's cost grows with the square of the nesting depth, and its clean-up
// recurses once per level: hostile markup of a few hundred thousand nested
// tags takes minutes or overflows the stack. A real page's metadata comes
// long before its ten-thousandth tag, so the parser never sees more.
constexpr int kMostTagsParsed = 10000;

// Windows-1252's characters for the bytes 0x80 to 0x9F; the five it leaves
// undefined keep their C1 code points, as browsers do.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC,
    0x0081,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0x008D,
    0x017D,
    0x008F,
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0x009D,
    0x017E,
    0x0178,
};

char16_t windows1252(unsigned char byte)
{
    return byte >= 0x80 && byte <= 0x9F ? kWindows1252High[byte - 0x80] : char16_t(byte);
}

// The length of the valid UTF-8 sequence at `i` (its code point in `codePoint`),
// or 0 when the bytes there are not one: overlong forms, surrogates and values
// past U+10FFFF are not.
int validUtf8At(const unsigned char *bytes, qsizetype size, qsizetype i, char32_t &codePoint)
{
    const unsigned char lead = bytes[i];
    int length;
    char32_t value;
    char32_t smallest;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, smallest = 0x10000;
    } else {
        return 0;
    }
    if (i + length > size)
        return 0;
    for (int k = 1; k < length; ++k) {
        const unsigned char next = bytes[i + k];
        if ((next & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (next & 0x3F);
    }
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    codePoint = value;
    return length;
}

QString decodeUtf8WithWindows1252Fallback(QByteArrayView bytes)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype size = bytes.size();
    QString text;
    text.reserve(size);
    qsizetype i = 0;
    while (i < size) {
        char32_t codePoint = 0;
        const int length = validUtf8At(data, size, i, codePoint);
        if (length == 0) {
            text.append(QChar(windows1252(data[i])));
            ++i;
            continue;
        }
        if (codePoint > 0xFFFF) {
            text.append(QChar(QChar::highSurrogate(codePoint)));
            text.append(QChar(QChar::lowSurrogate(codePoint)));
        } else {
            text.append(QChar(char16_t(codePoint)));
        }
        i += length;
    }
    return text;
}

std::optional<QString> decodeAs(QByteArrayView bytes, const QByteArray &encoding)
{
    if (encoding.isEmpty())
        return std::nullopt;
    QStringDecoder decoder(encoding.constData(), QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        return std::nullopt;
    QString text = decoder.decode(bytes);
    // A byte-order mark of the declared encoding is not part of the text.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

QByteArray lowerTrimmed(QByteArrayView text)
{
    return text.trimmed().toByteArray().toLower();
}

// Keeps the markup up to its kMostTagsParsed-th start tag.
QByteArrayView boundedMarkup(QByteArrayView html)
{
    int tags = 0;
    for (qsizetype i = 0; i + 1 < html.size(); ++i) {
        if (html[i] != '<')
            continue;
        const char next = html[i + 1];
        if ((next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z')) {
            if (++tags > kMostTagsParsed)
                return html.first(i);
        }
    }
    return html;
}

struct GumboDeleter {
    void operator()(GumboOutput *output) const { gumbo_destroy_output(&kGumboDefaultOptions, output); }
};
using ParsedHtml = std::unique_ptr<GumboOutput, GumboDeleter>;

ParsedHtml parseHtml(QByteArrayView utf8)
{
    const QByteArrayView bounded = boundedMarkup(utf8);
    GumboOptions options = kGumboDefaultOptions;
    // The parse errors of real pages are many and of no use here.
    options.max_errors = 0;
    return ParsedHtml(gumbo_parse_with_options(&options, bounded.data(), size_t(bounded.size())));
}

bool isHtmlElement(const GumboNode *node, GumboTag tag)
{
    return (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE) && node->v.element.tag == tag
        && node->v.element.tag_namespace == GUMBO_NAMESPACE_HTML;
}

// Visits the elements below `root` in document order, without recursion (the
// depth is the page's to choose), until `visit` returns false.
template <class Visit>
void forEachElement(const GumboNode *root, Visit visit)
{
    std::vector<const GumboNode *> pending{root};
    while (!pending.empty()) {
        const GumboNode *node = pending.back();
        pending.pop_back();
        if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE)
            continue;
        if (!visit(node))
            return;
        const GumboVector &children = node->v.element.children;
        for (unsigned int k = children.length; k > 0; --k)
            pending.push_back(static_cast<const GumboNode *>(children.data[k - 1]));
    }
}

QByteArrayView attribute(const GumboNode *element, const char *name)
{
    const GumboAttribute *found = gumbo_get_attribute(&element->v.element.attributes, name);
    return found ? QByteArrayView(found->value) : QByteArrayView();
}

const GumboNode *headOf(const GumboOutput *output)
{
    const GumboNode *head = nullptr;
    forEachElement(output->root, [&](const GumboNode *node) {
        if (isHtmlElement(node, GUMBO_TAG_HEAD))
            head = node;
        return head == nullptr;
    });
    return head;
}

// The encoding a page declares in its head, by <meta charset> or by an
// http-equiv Content-Type. Markup is ASCII in every encoding pages use
// besides UTF-16, so the raw bytes parse well enough to find it.
QByteArray declaredInMeta(const QByteArray &bytes)
{
    const ParsedHtml parsed = parseHtml(bytes);
    const GumboNode *head = parsed ? headOf(parsed.get()) : nullptr;
    if (!head)
        return {};
    QByteArray label;
    forEachElement(head, [&](const GumboNode *node) {
        if (!isHtmlElement(node, GUMBO_TAG_META))
            return true;
        if (const QByteArrayView charset = attribute(node, "charset"); !charset.trimmed().isEmpty())
            label = charset.trimmed().toByteArray();
        else if (lowerTrimmed(attribute(node, "http-equiv")) == "content-type")
            label = charsetParameter(attribute(node, "content"));
        return label.isEmpty();
    });
    const QByteArray encoding = encodingForLabel(label);
    // A page that can be read this far as ASCII is not UTF-16, whatever it says.
    if (encoding.startsWith("UTF-16"))
        return "UTF-8";
    return encoding;
}

QString collapsedWhiteSpace(const QString &text)
{
    QString collapsed;
    collapsed.reserve(text.size());
    bool pendingSpace = false;
    for (const QChar c : text) {
        if (c.isSpace()) {
            pendingSpace = !collapsed.isEmpty();
            continue;
        }
        if (pendingSpace)
            collapsed.append(QLatin1Char(' '));
        pendingSpace = false;
        collapsed.append(c);
    }
    return collapsed;
}

QString textOf(const GumboNode *element)
{
    QString text;
    const GumboVector &children = element->v.element.children;
    for (unsigned int k = 0; k < children.length; ++k) {
        const auto *child = static_cast<const GumboNode *>(children.data[k]);
        if (child->type == GUMBO_NODE_TEXT || child->type == GUMBO_NODE_WHITESPACE || child->type == GUMBO_NODE_CDATA)
            text += QString::fromUtf8(child->v.text.text);
    }
    return text;
}

// The metadata keys in their order of preference.
enum Slot {
    OgTitle,
    TwitterTitle,
    HtmlTitle,
    OgDescription,
    TwitterDescription,
    HtmlDescription,
    OgImage,
    OgImageUrl,
    OgImageSecureUrl,
    TwitterImage,
    TwitterImageSrc,
    SlotCount
};

std::optional<Slot> slotForKey(const QByteArray &key)
{
    static const std::array<std::pair<const char *, Slot>, 10> keys{{
        {"og:title", OgTitle},
        {"twitter:title", TwitterTitle},
        {"og:description", OgDescription},
        {"twitter:description", TwitterDescription},
        {"description", HtmlDescription},
        {"og:image", OgImage},
        {"og:image:url", OgImageUrl},
        {"og:image:secure_url", OgImageSecureUrl},
        {"twitter:image", TwitterImage},
        {"twitter:image:src", TwitterImageSrc},
    }};
    for (const auto &[name, slot] : keys) {
        if (key == name)
            return slot;
    }
    return std::nullopt;
}

QString firstOf(const std::array<QString, SlotCount> &values, std::initializer_list<Slot> preference)
{
    for (const Slot slot : preference) {
        if (!values[slot].isEmpty())
            return values[slot];
    }
    return {};
}

} // namespace

QByteArray charsetParameter(QByteArrayView contentType)
{
    qsizetype start = 0;
    while (start <= contentType.size()) {
        qsizetype end = contentType.indexOf(';', start);
        if (end < 0)
            end = contentType.size();
        const QByteArrayView parameter = contentType.sliced(start, end - start).trimmed();
        const qsizetype equals = parameter.indexOf('=');
        if (equals > 0 && lowerTrimmed(parameter.first(equals)) == "charset") {
            QByteArrayView value = parameter.sliced(equals + 1).trimmed();
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
                value = value.sliced(1, value.size() - 2);
            return value.trimmed().toByteArray();
        }
        start = end + 1;
    }
    return {};
}

QByteArray encodingForLabel(QByteArrayView label)
{
    const QByteArray name = lowerTrimmed(label);
    if (name.isEmpty())
        return {};
    struct Alias {
        std::initializer_list<const char *> labels;
        const char *encoding;
    };
    // Labels whose meaning on the web differs from the standard they name:
    // pages declared Latin-1 or ASCII are written in Windows-1252, GB2312 pages
    // in GBK, Korean pages in Windows-949.
    static const std::array<Alias, 9> aliases{{
        {{"utf-8", "utf8", "unicode-1-1-utf-8", "unicode11utf8", "unicode20utf8", "x-unicode20utf8"}, "UTF-8"},
        {{"iso-8859-1", "iso8859-1", "iso88591", "iso_8859-1", "iso_8859-1:1987", "latin1", "l1", "us-ascii", "ascii",
             "ansi_x3.4-1968", "cp819", "ibm819", "csisolatin1", "iso-ir-100", "cp1252", "windows-1252", "x-cp1252",
             "x-user-defined"},
            "windows-1252"},
        {{"iso-8859-9", "iso8859-9", "iso88599", "iso_8859-9", "latin5", "l5", "csisolatin5", "cp1254", "windows-1254",
             "x-cp1254"},
            "windows-1254"},
        {{"iso-8859-11", "iso8859-11", "iso885911", "tis-620", "dos-874", "windows-874"}, "windows-874"},
        {{"gb2312", "gbk", "x-gbk", "chinese", "csgb2312", "csiso58gb231280", "gb_2312", "gb_2312-80", "iso-ir-58"},
            "GBK"},
        {{"shift_jis", "shift-jis", "sjis", "x-sjis", "ms_kanji", "ms932", "windows-31j", "csshiftjis"}, "Shift_JIS"},
        {{"euc-kr", "ks_c_5601-1987", "ks_c_5601-1989", "ksc5601", "ksc_5601", "windows-949", "cseuckr",
             "csksc56011987", "korean", "iso-ir-149"},
            "windows-949"},
        {{"big5", "big5-hkscs", "cn-big5", "csbig5", "x-x-big5"}, "Big5"},
        {{"utf-16", "utf-16le", "unicode", "ucs-2", "csunicode", "iso-10646-ucs-2", "unicodefeff"}, "UTF-16LE"},
    }};
    for (const Alias &alias : aliases) {
        for (const char *known : alias.labels) {
            if (name == known)
                return alias.encoding;
        }
    }
    if (name == "utf-16be" || name == "unicodefffe")
        return "UTF-16BE";
    if (QStringDecoder(name.constData()).isValid())
        return name;
    return {};
}

bool isHtmlContentType(QByteArrayView contentType)
{
    QByteArrayView type = contentType;
    if (const qsizetype semicolon = type.indexOf(';'); semicolon >= 0)
        type = type.first(semicolon);
    const QByteArray mime = lowerTrimmed(type);
    return mime == "text/html" || mime == "application/xhtml+xml";
}

QString decodePageText(const QByteArray &bytes, QByteArrayView contentType)
{
    if (auto text = decodeAs(bytes, encodingForLabel(charsetParameter(contentType))))
        return *std::move(text);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(QByteArrayView(bytes).sliced(3));
    if (bytes.startsWith("\xFE\xFF"))
        return *decodeAs(QByteArrayView(bytes).sliced(2), "UTF-16BE");
    if (bytes.startsWith("\xFF\xFE"))
        return *decodeAs(QByteArrayView(bytes).sliced(2), "UTF-16LE");
    if (auto text = decodeAs(bytes, declaredInMeta(bytes)))
        return *std::move(text);
    return decodeUtf8WithWindows1252Fallback(bytes);
}

HtmlMetadata readHtmlMetadata(const QString &html)
{
    const QByteArray utf8 = html.toUtf8();
    const ParsedHtml parsed = parseHtml(utf8);
    if (!parsed)
        return {};
    std::array<QString, SlotCount> values;
    forEachElement(parsed->root, [&](const GumboNode *node) {
        if (isHtmlElement(node, GUMBO_TAG_TITLE)) {
            if (values[HtmlTitle].isEmpty())
                values[HtmlTitle] = collapsedWhiteSpace(textOf(node));
            return true;
        }
        if (!isHtmlElement(node, GUMBO_TAG_META))
            return true;
        const QString content = collapsedWhiteSpace(QString::fromUtf8(attribute(node, "content")));
        if (content.isEmpty())
            return true;
        // Open Graph names its keys in "property" and Twitter in "name", but
        // pages mix them up; either counts.
        for (const char *keyAttribute : {"property", "name"}) {
            if (const auto slot = slotForKey(lowerTrimmed(attribute(node, keyAttribute)));
                slot && values[*slot].isEmpty()) {
                values[*slot] = content;
            }
        }
        return true;
    });
    return HtmlMetadata{
        firstOf(values, {OgTitle, TwitterTitle, HtmlTitle}),
        firstOf(values, {OgDescription, TwitterDescription, HtmlDescription}),
        firstOf(values, {OgImage, OgImageUrl, OgImageSecureUrl, TwitterImage, TwitterImageSrc}),
    };
}

LinkPreviewPage readLinkPreviewPage(const QByteArray &bytes, const QByteArray &contentType, const QUrl &finalUrl)
{
    const HtmlMetadata metadata = readHtmlMetadata(decodePageText(bytes, contentType));
    LinkPreviewPage page{metadata.title, metadata.description, {}};
    if (!metadata.image.isEmpty()) {
        const QUrl image = finalUrl.resolved(QUrl(metadata.image, QUrl::TolerantMode));
        if (UrlOpener::isOpenable(image))
            page.imageUrl = image;
    }
    return page;
}

} // namespace quillery::host
