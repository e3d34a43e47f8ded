// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/imports/enex_reader.h"

#include "features/backup/backup_error.h"
#include "features/backup/byte_stream.h"
#include "features/imports/reader_support.h"
#include "features/imports/source_tree.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>
#include <QXmlStreamReader>

#include <gumbo.h>

#include <functional>
#include <memory>
#include <optional>

namespace quillery {

namespace {

[[noreturn]] void failEnex(const QString &message)
{
    throw BackupError(ErrorKind::BackupInvalid, message.toStdString());
}

// ---- ENML ----

QString tagNameOf(const GumboElement &element)
{
    if (element.tag != GUMBO_TAG_UNKNOWN)
        return QString::fromUtf8(gumbo_normalized_tagname(element.tag));
    // An element HTML does not know ("en-todo"): its name as written.
    GumboStringPiece name = element.original_tag;
    gumbo_tag_from_original_text(&name);
    return QString::fromUtf8(name.data, qsizetype(name.length)).toLower();
}

QString attributeOf(const GumboElement &element, const char *name)
{
    const GumboAttribute *found = gumbo_get_attribute(&element.attributes, name);
    return found ? QString::fromUtf8(found->value) : QString();
}

// Writes text line by line: blocks start lines, runs of white space in the
// source are one space, as a browser shows them.
class TextBuilder {
public:
    void text(const QString &piece, bool preformatted)
    {
        if (preformatted) {
            const QStringList lines = piece.split(QLatin1Char('\n'));
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (i > 0)
                    breakLine();
                m_line += lines.at(i);
            }
            return;
        }
        for (const QChar c : piece) {
            if (c.isSpace() || c == QChar(0xA0)) {
                if (c == QChar(0xA0))
                    m_line += QLatin1Char(' ');
                else if (!m_line.isEmpty() && !m_line.endsWith(QLatin1Char(' ')) && !atLineStart())
                    m_line += QLatin1Char(' ');
            } else {
                m_line += c;
            }
        }
    }
    void raw(const QString &piece) { m_line += piece; }
    // A new line unless the current one is still empty.
    void block()
    {
        if (!trimmedLine().isEmpty())
            breakLine();
        else
            m_line = m_prefix;
    }
    void breakLine()
    {
        m_lines.append(trimmedLine());
        m_line = m_prefix;
    }
    void setPrefix(const QString &prefix) { m_prefix = prefix; }
    QString finish()
    {
        if (!trimmedLine().isEmpty())
            m_lines.append(trimmedLine());
        // No more than one empty line in a row, and none at either end.
        QStringList kept;
        for (const QString &line : std::as_const(m_lines)) {
            if (line.trimmed().isEmpty() && (kept.isEmpty() || kept.last().isEmpty()))
                continue;
            kept.append(line.trimmed().isEmpty() ? QString() : line);
        }
        while (!kept.isEmpty() && kept.last().isEmpty())
            kept.removeLast();
        return kept.join(QLatin1Char('\n'));
    }

private:
    bool atLineStart() const { return m_line.size() <= m_prefix.size(); }
    QString trimmedLine() const
    {
        QString line = m_line;
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        return line;
    }
    QStringList m_lines;
    QString m_line;
    QString m_prefix;
};

// The Markdown marks of ENML's inline formatting; empty for other elements.
QString inlineMarkOf(const QString &name)
{
    if (name == QLatin1String("b") || name == QLatin1String("strong"))
        return QStringLiteral("**");
    if (name == QLatin1String("i") || name == QLatin1String("em"))
        return QStringLiteral("_");
    if (name == QLatin1String("s") || name == QLatin1String("strike") || name == QLatin1String("del"))
        return QStringLiteral("~~");
    if (name == QLatin1String("code"))
        return QStringLiteral("`");
    return QString();
}

struct EnmlWalk {
    TextBuilder out;
    int encrypted = 0;
    QStringList mediaHashes;
    int listDepth = 0;
    int preformatted = 0;
    // The number each item of the ordered lists being walked gets next (0: bullets).
    QList<int> numbering;
    int depth = 0;

    void children(const GumboNode &node)
    {
        const GumboVector &list = node.v.element.children;
        for (unsigned i = 0; i < list.length; ++i)
            walk(*static_cast<const GumboNode *>(list.data[i]));
    }

    QString plainTextOf(const GumboNode &node)
    {
        if (node.type == GUMBO_NODE_TEXT || node.type == GUMBO_NODE_CDATA || node.type == GUMBO_NODE_WHITESPACE)
            return QString::fromUtf8(node.v.text.text);
        QString text;
        if (node.type == GUMBO_NODE_ELEMENT) {
            const GumboVector &list = node.v.element.children;
            for (unsigned i = 0; i < list.length; ++i)
                text += plainTextOf(*static_cast<const GumboNode *>(list.data[i]));
        }
        return text;
    }

    void walk(const GumboNode &node)
    {
        // Nested past any real note's depth: the rest is read as plain text.
        if (node.type == GUMBO_NODE_TEXT || node.type == GUMBO_NODE_CDATA || node.type == GUMBO_NODE_WHITESPACE) {
            out.text(QString::fromUtf8(node.v.text.text), preformatted > 0);
            return;
        }
        if (node.type != GUMBO_NODE_ELEMENT)
            return;
        if (depth > 200) {
            out.text(plainTextOf(node), false);
            return;
        }
        ++depth;
        const GumboElement &element = node.v.element;
        const QString name = tagNameOf(element);
        if (name == QLatin1String("en-crypt")) {
            ++encrypted;
            out.raw(QCoreApplication::translate("Backup", "[Encrypted text]"));
        } else if (name == QLatin1String("en-media")) {
            if (const QString hash = attributeOf(element, "hash").toLower(); !hash.isEmpty())
                mediaHashes.append(hash);
            children(node);
        } else if (name == QLatin1String("en-todo")) {
            out.block();
            const QString checked = attributeOf(element, "checked").toLower();
            out.raw(checked == QLatin1String("true") ? QStringLiteral("- [x] ") : QStringLiteral("- [ ] "));
            children(node);
        } else if (name == QLatin1String("br")) {
            out.breakLine();
        } else if (name == QLatin1String("a")) {
            const QString href = attributeOf(element, "href").trimmed();
            const QString shown = plainTextOf(node).simplified();
            if (href.isEmpty() || shown == href || href.startsWith(QLatin1String("evernote:")))
                out.text(shown.isEmpty() ? href : shown, false);
            else if (shown.isEmpty())
                out.text(href, false);
            else
                out.raw(reading::markdownLink(shown, href));
        } else if (const QString mark = inlineMarkOf(name); !mark.isEmpty() && !plainTextOf(node).trimmed().isEmpty()) {
            // Bold, italics, struck-through and code as Markdown, which the bubbles draw.
            out.raw(mark);
            children(node);
            out.raw(mark);
        } else if (name == QLatin1String("ul") || name == QLatin1String("ol")) {
            out.block();
            numbering.append(name == QLatin1String("ol") ? 1 : 0);
            ++listDepth;
            children(node);
            --listDepth;
            numbering.removeLast();
            out.block();
        } else if (name == QLatin1String("li")) {
            out.block();
            const QString indent(2 * std::max(0, listDepth - 1), QLatin1Char(' '));
            // An item outside any list is a bullet.
            QString mark = QStringLiteral("- ");
            if (!numbering.isEmpty() && numbering.last() > 0)
                mark = QString::number(numbering.last()++) + QStringLiteral(". ");
            out.raw(indent + mark);
            children(node);
            out.block();
        } else if (name == QLatin1String("tr")) {
            out.block();
            bool first = true;
            const GumboVector &cells = element.children;
            for (unsigned i = 0; i < cells.length; ++i) {
                const auto *cell = static_cast<const GumboNode *>(cells.data[i]);
                if (cell->type != GUMBO_NODE_ELEMENT)
                    continue;
                if (!first)
                    out.raw(QStringLiteral(" | "));
                first = false;
                out.text(plainTextOf(*cell).simplified(), false);
            }
            out.block();
        } else if (name == QLatin1String("pre")) {
            out.block();
            ++preformatted;
            children(node);
            --preformatted;
            out.block();
        } else if (name == QLatin1String("hr")) {
            out.block();
            out.breakLine();
        } else if (name == QLatin1String("head") || name == QLatin1String("style") || name == QLatin1String("script")
            || name == QLatin1String("title")) {
            // Not part of the note's text.
        } else {
            static const QSet<QString> blocks{QStringLiteral("div"), QStringLiteral("p"), QStringLiteral("h1"),
                QStringLiteral("h2"), QStringLiteral("h3"), QStringLiteral("h4"), QStringLiteral("h5"),
                QStringLiteral("h6"), QStringLiteral("blockquote"), QStringLiteral("table"), QStringLiteral("en-note"),
                QStringLiteral("section"), QStringLiteral("article")};
            const bool block = blocks.contains(name);
            if (block)
                out.block();
            children(node);
            if (block)
                out.block();
        }
        --depth;
    }
};

struct Enml {
    QString text;
    int encrypted = 0;
    QStringList mediaHashes;
};

Enml convertEnml(const QByteArray &enml)
{
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 100;
    // The declaration and doctype before the note are not part of it.
    QByteArray body = enml;
    const qsizetype start = body.indexOf("<en-note");
    if (start > 0)
        body.remove(0, start);
    GumboOutput *output = gumbo_parse_with_options(&options, body.constData(), size_t(body.size()));
    EnmlWalk walk;
    walk.walk(*output->root);
    gumbo_destroy_output(&options, output);
    return {walk.out.finish(), walk.encrypted, walk.mediaHashes};
}

// ---- The XML ----

// Feeds a stream to the XML reader a block at a time and hands out its
// tokens: the reader holds no more than a block of the file.
class EnexTokens {
public:
    EnexTokens(const SourceTree &tree, const QString &file, qint64 limit)
        : m_input(tree.stream(file, limit))
        , m_file(file)
    {
        // Entities are not expanded past a few, and nothing outside the file is read.
        m_xml.setNamespaceProcessing(false);
    }
    QXmlStreamReader &xml() { return m_xml; }
    // The next token; false at the end of the document.
    bool next()
    {
        for (;;) {
            const QXmlStreamReader::TokenType token = m_xml.readNext();
            if (!m_xml.hasError())
                return token != QXmlStreamReader::EndDocument;
            if (m_xml.error() != QXmlStreamReader::PrematureEndOfDocumentError || m_ended)
                failEnex(QCoreApplication::translate("Backup", "%1 is not a valid Evernote export (%2).")
                             .arg(m_file, m_xml.errorString()));
            QByteArray block(256 * 1024, Qt::Uninitialized);
            const qint64 got = m_input->read(block.data(), block.size());
            if (got <= 0) {
                m_ended = true;
                // Read once more: the reader says whether the document was whole.
                m_xml.addData(QByteArray());
                continue;
            }
            block.truncate(got);
            m_xml.addData(block);
        }
    }

private:
    std::unique_ptr<ByteStream> m_input;
    QString m_file;
    QXmlStreamReader m_xml;
    bool m_ended = false;
};

// Base64 decoded as it comes, a few characters held back between pieces.
class Base64Decoder {
public:
    void add(QStringView text, const std::function<void(const QByteArray &)> &decoded)
    {
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '+' || u == '/'
                || u == '=')
                m_pending += char(u);
            else if (!c.isSpace())
                m_broken = true;
        }
        const qsizetype whole = m_pending.size() - m_pending.size() % 4;
        if (whole == 0)
            return;
        const auto result
            = QByteArray::fromBase64Encoding(m_pending.left(whole), QByteArray::AbortOnBase64DecodingErrors);
        if (!result)
            m_broken = true;
        else
            decoded(*result);
        m_pending.remove(0, whole);
    }
    bool broken() const { return m_broken || !m_pending.isEmpty(); }

private:
    QByteArray m_pending;
    bool m_broken = false;
};

struct EnexResource {
    QString mime;
    QString fileName;
    QByteArray md5;
    qint64 size = 0;
    bool broken = false;
};

struct EnexNote {
    QString title;
    QString created;
    QString updated;
    QStringList tags;
    QByteArray content;
    std::vector<EnexResource> resources;
};

std::optional<qint64> enexTime(const QString &text)
{
    // "20240314T093000Z", in UTC.
    QDateTime time = QDateTime::fromString(text.trimmed(), QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    if (!time.isValid())
        return std::nullopt;
    time.setTimeZone(QTimeZone::utc());
    return time.toSecsSinceEpoch();
}

QString extensionForMime(const QString &mime)
{
    static const QHash<QString, QString> known{{QStringLiteral("image/jpeg"), QStringLiteral("jpg")},
        {QStringLiteral("image/jpg"), QStringLiteral("jpg")}, {QStringLiteral("image/png"), QStringLiteral("png")},
        {QStringLiteral("image/gif"), QStringLiteral("gif")}, {QStringLiteral("image/webp"), QStringLiteral("webp")},
        {QStringLiteral("image/heic"), QStringLiteral("heic")}, {QStringLiteral("image/bmp"), QStringLiteral("bmp")},
        {QStringLiteral("audio/mpeg"), QStringLiteral("mp3")}, {QStringLiteral("audio/mp3"), QStringLiteral("mp3")},
        {QStringLiteral("audio/mp4"), QStringLiteral("m4a")}, {QStringLiteral("audio/x-m4a"), QStringLiteral("m4a")},
        {QStringLiteral("audio/m4a"), QStringLiteral("m4a")}, {QStringLiteral("audio/ogg"), QStringLiteral("ogg")},
        {QStringLiteral("audio/wav"), QStringLiteral("wav")}, {QStringLiteral("audio/x-wav"), QStringLiteral("wav")},
        {QStringLiteral("audio/amr"), QStringLiteral("amr")}, {QStringLiteral("audio/webm"), QStringLiteral("webm")}};
    return known.value(mime.trimmed().toLower());
}

// Walks every note of one export file. `onNote` gets each note once it is
// whole; `onData`, when given, the decoded bytes of each resource as they come.
void walkEnex(const SourceTree &tree, const QString &file, const ForeignLimits &limits,
    const std::function<void(EnexNote &)> &onNote,
    const std::function<void(qint64 note, int resource, const QByteArray &bytes)> &onData = {},
    const std::atomic<bool> *stop = nullptr)
{
    EnexTokens tokens(tree, file, limits.maxStreamedJsonBytes);
    QXmlStreamReader &xml = tokens.xml();
    QStringList path;
    std::optional<EnexNote> note;
    EnexResource *resource = nullptr;
    std::optional<Base64Decoder> base64;
    std::optional<QCryptographicHash> md5;
    QString text;
    qint64 noteIndex = -1;
    bool sawExport = false;
    while (tokens.next()) {
        if (stop && stop->load())
            failEnex(QCoreApplication::translate("Backup", "The import was cancelled."));
        switch (xml.tokenType()) {
        case QXmlStreamReader::StartElement: {
            const QString name = xml.name().toString();
            if (path.isEmpty() && name != QLatin1String("en-export"))
                failEnex(QCoreApplication::translate("Backup", "%1 is not an Evernote export.").arg(file));
            sawExport = true;
            path.append(name);
            if (path.size() > 64)
                failEnex(QCoreApplication::translate("Backup", "%1 is not a valid Evernote export (%2).")
                             .arg(file, QStringLiteral("nesting")));
            text.clear();
            if (path.size() == 2 && name == QLatin1String("note")) {
                note = EnexNote{};
                ++noteIndex;
            } else if (note && path.size() == 3 && name == QLatin1String("resource")) {
                note->resources.push_back({});
                resource = &note->resources.back();
            } else if (resource && path.size() == 4 && name == QLatin1String("data")) {
                base64.emplace();
                md5.emplace(QCryptographicHash::Md5);
            }
            break;
        }
        case QXmlStreamReader::Characters:
            if (base64 && resource) {
                const int index = int(note->resources.size()) - 1;
                base64->add(xml.text(), [&](const QByteArray &bytes) {
                    resource->size += bytes.size();
                    md5->addData(bytes);
                    if (onData)
                        onData(noteIndex, index, bytes);
                });
            } else if (note && (path.size() == 3 || (resource && path.size() >= 4))) {
                // The note's fields, a resource's, and its attributes' (the file's name).
                if (text.size() + xml.text().size() > limits.maxTextFileBytes)
                    failEnex(QCoreApplication::translate("Backup", "A note of the export is longer than %1 characters.")
                                 .arg(limits.maxTextFileBytes));
                text += xml.text();
            }
            break;
        case QXmlStreamReader::EndElement: {
            const QString name = path.isEmpty() ? QString() : path.takeLast();
            if (!note)
                break;
            if (path.size() == 2 && name == QLatin1String("title"))
                note->title = text;
            else if (path.size() == 2 && name == QLatin1String("created"))
                note->created = text;
            else if (path.size() == 2 && name == QLatin1String("updated"))
                note->updated = text;
            else if (path.size() == 2 && name == QLatin1String("tag"))
                note->tags.append(text.trimmed());
            else if (path.size() == 2 && name == QLatin1String("content"))
                note->content = text.toUtf8();
            else if (resource && path.size() == 3 && name == QLatin1String("data")) {
                resource->broken = !base64 || base64->broken();
                resource->md5 = md5 ? md5->result().toHex() : QByteArray();
                base64.reset();
                md5.reset();
            } else if (resource && path.size() == 3 && name == QLatin1String("mime"))
                resource->mime = text.trimmed();
            else if (resource && path.size() == 4 && name == QLatin1String("file-name"))
                resource->fileName = text.trimmed();
            else if (path.size() == 2 && name == QLatin1String("resource"))
                resource = nullptr;
            else if (path.size() == 1 && name == QLatin1String("note")) {
                onNote(*note);
                note.reset();
                resource = nullptr;
            }
            text.clear();
            break;
        }
        default:
            break;
        }
    }
    if (!sawExport)
        failEnex(QCoreApplication::translate("Backup", "%1 is not an Evernote export.").arg(file));
}

QString notebookOf(const QString &file)
{
    QString name = SourceTree::fileNameOf(file);
    name.truncate(name.size() - 5);
    return name.trimmed();
}

} // namespace

bool looksLikeEnex(const QByteArray &head)
{
    return head.contains("<en-export");
}

QString enmlToText(const QByteArray &enml, int *encrypted)
{
    Enml converted = convertEnml(enml);
    if (encrypted)
        *encrypted = converted.encrypted;
    return converted.text;
}

ForeignExport readEnexExport(const SourceTree &tree, const QStringList &files, const ForeignLimits &limits)
{
    using reading::addWithFileReplies;
    ForeignExport result;
    result.format = QCoreApplication::translate("Backup", "Evernote export");
    result.itemNoun = QStringLiteral("note");
    for (const QString &file : files) {
        const QString notebook = notebookOf(file);
        // An export of chosen notes is named for the app, not for a notebook.
        const bool namesANotebook
            = notebook.compare(QLatin1String("Evernote"), Qt::CaseInsensitive) != 0 && !notebook.isEmpty();
        qint64 index = -1;
        walkEnex(tree, file, limits, [&](EnexNote &note) {
            ++index;
            ++result.items;
            const Enml converted = convertEnml(note.content);
            const int encrypted = converted.encrypted;
            // The hashes the content names its media by, to check each resource against.
            const QStringList &hashes = converted.mediaHashes;
            QString text = converted.text;
            const QString title = note.title.trimmed();
            if (!title.isEmpty() && text.section(QLatin1Char('\n'), 0, 0).trimmed() != title)
                text = text.isEmpty() ? title : title + QLatin1Char('\n') + text;
            if (encrypted > 0)
                result.skip(SkipKind::EncryptedSections, encrypted);
            ForeignNote foreign;
            foreign.text = text;
            foreign.createdAtSeconds = enexTime(note.created).value_or(enexTime(note.updated).value_or(0));
            if (namesANotebook)
                foreign.stack = notebook;
            else if (!note.tags.isEmpty())
                foreign.stack = note.tags.first();
            std::vector<ForeignAttachment> attachments;
            for (int r = 0; r < int(note.resources.size()); ++r) {
                const EnexResource &resource = note.resources[size_t(r)];
                if (resource.broken || (!hashes.isEmpty() && !hashes.contains(QString::fromLatin1(resource.md5)))) {
                    result.skip(SkipKind::DamagedAttachments);
                    continue;
                }
                const QString extension = extensionForMime(resource.mime);
                const bool image = resource.mime.startsWith(QLatin1String("image/"));
                const bool audio = resource.mime.startsWith(QLatin1String("audio/"));
                if ((!image && !audio) || extension.isEmpty()) {
                    result.skip(SkipKind::Files);
                    continue;
                }
                ForeignAttachment attachment;
                attachment.file = file + QStringLiteral("/resource.") + extension;
                attachment.image = image;
                attachment.embedded = file + QLatin1Char('#') + QString::number(index) + QLatin1Char('/')
                    + QString::number(r) + QLatin1Char('/') + QString::fromLatin1(resource.md5);
                attachments.push_back(std::move(attachment));
            }
            if (foreign.text.isEmpty() && attachments.empty()) {
                result.skip(SkipKind::EmptyNotes);
                return;
            }
            if (!attachments.empty())
                foreign.attachment = attachments.front();
            addWithFileReplies(result, std::move(foreign), attachments, limits);
        });
    }
    return result;
}

void extractEnexResources(
    const SourceTree &tree, const QHash<QString, QString> &destinations, qint64 limit, const std::atomic<bool> *stop)
{
    // Each wanted resource by its file, note and place: "Notes.enex#3/0/<md5>".
    struct Wanted {
        QString destination;
        QByteArray md5;
    };
    QHash<QString, QHash<QString, Wanted>> byFile;
    for (auto it = destinations.cbegin(); it != destinations.cend(); ++it) {
        const qsizetype hash = it.key().lastIndexOf(QLatin1Char('#'));
        const QStringList place = it.key().mid(hash + 1).split(QLatin1Char('/'));
        if (hash < 0 || place.size() != 3)
            failEnex(QCoreApplication::translate("Backup", "The export changed while it was imported."));
        byFile[it.key().left(hash)].insert(place[0] + QLatin1Char('/') + place[1], {it.value(), place[2].toLatin1()});
    }
    ForeignLimits limits;
    for (auto file = byFile.cbegin(); file != byFile.cend(); ++file) {
        const QHash<QString, Wanted> &wanted = file.value();
        std::unique_ptr<QFile> out;
        std::optional<QCryptographicHash> md5;
        QByteArray expected;
        QString current;
        qint64 written = 0;
        QSet<QString> done;
        const auto close = [&] {
            if (!out)
                return;
            out->close();
            if (md5->result().toHex() != expected)
                failEnex(QCoreApplication::translate("Backup", "The export changed while it was imported."));
            out.reset();
        };
        walkEnex(
            tree, file.key(), limits, [&](EnexNote &) { close(); },
            [&](qint64 note, int resource, const QByteArray &bytes) {
                const QString key = QString::number(note) + QLatin1Char('/') + QString::number(resource);
                if (key != current) {
                    close();
                    current = key;
                    const auto found = wanted.constFind(key);
                    if (found == wanted.cend())
                        return;
                    done.insert(key);
                    out = std::make_unique<QFile>(found->destination);
                    if (!out->open(QIODevice::WriteOnly | QIODevice::Truncate))
                        failEnex(QCoreApplication::translate("Backup", "Could not write %1.").arg(found->destination));
                    md5.emplace(QCryptographicHash::Md5);
                    expected = found->md5;
                    written = 0;
                }
                if (!out)
                    return;
                written += bytes.size();
                if (written > limit)
                    failEnex(QCoreApplication::translate("Backup", "A file of the export is larger than %1 bytes.")
                                 .arg(limit));
                md5->addData(bytes);
                if (out->write(bytes) != bytes.size())
                    failEnex(QCoreApplication::translate("Backup", "Could not write %1.").arg(out->fileName()));
            },
            stop);
        close();
        if (done.size() != wanted.size())
            failEnex(QCoreApplication::translate("Backup", "The export changed while it was imported."));
    }
}

const reading::ForeignReader &reading::enexReader()
{
    using namespace reading;
    // The picked .enex alone, else every .enex at the top (a ZIP of several).
    static const ForeignReader reader{true,
        [](const SourceTree &tree, const QString &picked, const ForeignLimits &limits) -> std::optional<QStringList> {
            if (!picked.isEmpty())
                return picked.endsWith(QLatin1String(".enex"), Qt::CaseInsensitive)
                        || looksLikeEnex(headOf(tree, picked, limits))
                    ? std::optional<QStringList>(QStringList{picked})
                    : std::nullopt;
            QStringList files;
            for (const QString &file : tree.files()) {
                if (file.endsWith(QLatin1String(".enex"), Qt::CaseInsensitive) && file.count(QLatin1Char('/')) <= 1
                    && looksLikeEnex(headOf(tree, file, limits)))
                    files.append(file);
            }
            return files.isEmpty() ? std::nullopt : std::optional<QStringList>(files);
        },
        [](const SourceTree &tree, const QStringList &starts, const ForeignLimits &limits) {
            return readEnexExport(tree, starts, limits);
        }};
    return reader;
}

} // namespace quillery
