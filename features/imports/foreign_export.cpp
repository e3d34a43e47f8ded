// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/imports/foreign_export.h"

#include "features/imports/counted_text.h"
#include "features/imports/enex_reader.h"

#include "features/backup/backup_error.h"
#include "features/backup/byte_stream.h"
#include "features/imports/source_tree.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTimeZone>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <istream>
#include <limits>
#include <numeric>
#include <streambuf>

namespace quillery {

using Json = nlohmann::ordered_json;

namespace {

[[noreturn]] void failForeign(const QString &message)
{
    throw BackupError(ErrorKind::BackupInvalid, message.toStdString());
}

QString textOf(const QByteArray &bytes, const QString &name)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        failForeign(QCoreApplication::translate("Backup", "%1 is not UTF-8 text.").arg(name));
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

Json jsonOf(const SourceTree &tree, const QString &name, const ForeignLimits &limits)
{
    const QByteArray bytes = tree.read(name, limits.maxJsonBytes);
    Json json = Json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (json.is_discarded())
        failForeign(QCoreApplication::translate("Backup", "%1 is not valid JSON.").arg(name));
    return json;
}

QString stringOf(const Json &object, const char *key)
{
    if (!object.is_object())
        return {};
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string())
        return {};
    return QString::fromStdString(found->get<std::string>());
}

// A number given as a number or as its digits.
std::optional<qint64> numberOf(const Json &object, const char *key)
{
    if (!object.is_object())
        return std::nullopt;
    const auto found = object.find(key);
    if (found == object.end())
        return std::nullopt;
    if (found->is_number_unsigned() && found->get<quint64>() > quint64(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    if (found->is_number_integer())
        return found->get<qint64>();
    if (found->is_number_float()) {
        // Beyond what 64 bits hold (or not a number at all) is no time or length.
        const double value = found->get<double>();
        if (!std::isfinite(value) || std::fabs(value) >= 9.2e18)
            return std::nullopt;
        return qint64(value);
    }
    if (found->is_string()) {
        bool ok = false;
        const qint64 value = QString::fromStdString(found->get<std::string>()).trimmed().toLongLong(&ok);
        if (ok)
            return value;
    }
    return std::nullopt;
}

const QStringList &imageExtensions()
{
    static const QStringList extensions{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
        QStringLiteral("gif"), QStringLiteral("webp"), QStringLiteral("bmp"), QStringLiteral("heic"),
        QStringLiteral("heif")};
    return extensions;
}

const QStringList &audioExtensions()
{
    static const QStringList extensions{QStringLiteral("m4a"), QStringLiteral("mp4"), QStringLiteral("aac"),
        QStringLiteral("ogg"), QStringLiteral("oga"), QStringLiteral("opus"), QStringLiteral("mp3"),
        QStringLiteral("wav"), QStringLiteral("flac"), QStringLiteral("3gp"), QStringLiteral("amr"),
        QStringLiteral("webm")};
    return extensions;
}

QString extensionOf(const QString &name)
{
    const QString file = SourceTree::fileNameOf(name);
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    return dot <= 0 ? QString() : file.mid(dot + 1).toLower();
}

enum class FileKind { Image, Audio, Other };

FileKind kindOf(const QString &name, const QString &mimeType = QString())
{
    if (mimeType.startsWith(QLatin1String("image/")))
        return FileKind::Image;
    if (mimeType.startsWith(QLatin1String("audio/")))
        return FileKind::Audio;
    if (!mimeType.isEmpty() && mimeType != QLatin1String("application/octet-stream"))
        return FileKind::Other;
    const QString extension = extensionOf(name);
    if (imageExtensions().contains(extension))
        return FileKind::Image;
    if (audioExtensions().contains(extension))
        return FileKind::Audio;
    return FileKind::Other;
}

void checkLength(const QString &text, const ForeignLimits &limits)
{
    if (text.size() > limits.maxNoteLength)
        failForeign(QCoreApplication::translate("Backup", "A note of the export is longer than %1 characters.")
                        .arg(QLocale().toString(limits.maxNoteLength)));
}

void addNote(ForeignExport &result, ForeignNote note, const ForeignLimits &limits)
{
    checkLength(note.text, limits);
    if (qint64(result.notes.size()) >= limits.maxNotes)
        failForeign(QCoreApplication::translate("Backup", "The export holds more than %1 notes.")
                        .arg(QLocale().toString(limits.maxNotes)));
    result.notes.push_back(std::move(note));
}

// A note with the first of its files; each further file goes on a reply of
// its own at the note's time, as a note carries one attachment.
void addWithFileReplies(ForeignExport &result, ForeignNote note, const std::vector<ForeignAttachment> &attachments,
    const ForeignLimits &limits)
{
    const qint32 index = qint32(result.notes.size());
    const qint64 created = note.createdAtSeconds;
    addNote(result, std::move(note), limits);
    for (size_t extra = 1; extra < attachments.size(); ++extra) {
        ForeignNote reply;
        reply.createdAtSeconds = created;
        reply.replyTo = index;
        reply.attachment = attachments[extra];
        reply.carriesFile = true;
        addNote(result, std::move(reply), limits);
    }
}

// Replies to replies answer the note at the top of their chain.
void flattenReplies(std::vector<ForeignNote> &notes)
{
    for (size_t i = 0; i < notes.size(); ++i) {
        qint32 target = notes[i].replyTo;
        size_t steps = 0;
        while (target >= 0 && size_t(target) < notes.size() && notes[size_t(target)].replyTo >= 0
            && steps++ < notes.size())
            target = notes[size_t(target)].replyTo;
        if (target < 0 || size_t(target) >= notes.size() || size_t(target) == i || steps > notes.size())
            target = -1;
        notes[i].replyTo = target;
    }
}

std::optional<qint64> timeFromIso(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    QDateTime time = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (!time.isValid())
        time = QDateTime::fromString(trimmed, Qt::ISODate);
    if (!time.isValid())
        return std::nullopt;
    return time.toSecsSinceEpoch();
}

// ---- Telegram ----

QString telegramText(const Json &text)
{
    if (text.is_string())
        return QString::fromStdString(text.get<std::string>());
    QString flat;
    if (text.is_array()) {
        for (const Json &part : text) {
            if (part.is_string())
                flat += QString::fromStdString(part.get<std::string>());
            else if (part.is_object()) {
                const QString shown = stringOf(part, "text");
                // A link behind other words keeps where it pointed.
                const QString href = stringOf(part, "href");
                if (stringOf(part, "type") == QLatin1String("text_link") && !href.isEmpty() && href != shown)
                    flat += shown.isEmpty() ? href : shown + QStringLiteral(" (") + href + QLatin1Char(')');
                else
                    flat += shown;
            }
        }
    }
    return flat;
}

// The export writes a note in place of a file it left out, in brackets:
// not chosen for download, over the size limit chosen, or not to be had.
// Each is counted as its own kind, never as a file that went missing.
std::optional<QString> leftOutKind(const QString &file, const QString &noun)
{
    if (file.startsWith(QLatin1String("(File not included")))
        return noun + QStringLiteral(" not included in the export");
    if (file.startsWith(QLatin1String("(File exceeds maximum size")))
        return noun + QStringLiteral(" not included in the export (too large)");
    if (file.startsWith(QLatin1String("(File unavailable")))
        return noun + QStringLiteral(" not available in the export");
    return std::nullopt;
}

// A picture by its first bytes, as the program draws it: JPEG, PNG, GIF, WebP.
bool startsLikeAPicture(const QByteArray &head)
{
    return head.startsWith("\xFF\xD8\xFF") || head.startsWith("\x89PNG\r\n\x1A\n") || head.startsWith("GIF8")
        || (head.startsWith("RIFF") && head.mid(8, 4) == "WEBP");
}

bool isPicture(const SourceTree &tree, const QString &name)
{
    QByteArray head(12, '\0');
    // Only the first bytes are read, of a file of any size.
    const std::unique_ptr<ByteStream> input = tree.stream(name, std::max<qint64>(tree.size(name), head.size()));
    qint64 got = 0;
    while (got < head.size()) {
        const qint64 step = input->read(head.data() + got, head.size() - got);
        if (step <= 0)
            break;
        got += step;
    }
    head.truncate(got);
    return startsLikeAPicture(head);
}

QString telegramMediaKind(const QString &mediaType)
{
    if (mediaType == QLatin1String("video_file") || mediaType == QLatin1String("video_message")
        || mediaType == QLatin1String("animation"))
        return QStringLiteral("videos");
    if (mediaType == QLatin1String("sticker"))
        return QStringLiteral("stickers");
    if (mediaType == QLatin1String("audio_file"))
        return QStringLiteral("audio files");
    return QStringLiteral("files");
}

// ---- Markdown ----

struct FrontMatter {
    QHash<QString, QString> values;
    QStringList tags;
};

QString unquoted(const QString &value)
{
    const QString v = value.trimmed();
    if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"'))) {
        QString out;
        for (qsizetype i = 1; i < v.size() - 1; ++i) {
            QChar c = v.at(i);
            if (c == QLatin1Char('\\') && i + 1 < v.size() - 1) {
                const QChar next = v.at(++i);
                if (next == QLatin1Char('n'))
                    c = QLatin1Char('\n');
                else if (next == QLatin1Char('t'))
                    c = QLatin1Char('\t');
                else
                    c = next;
            }
            out.append(c);
        }
        return out;
    }
    if (v.size() >= 2 && v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))
        return v.mid(1, v.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    return v;
}

// The front matter's simple keys and its tags, written as a list in
// brackets, as "- item" lines, or as one word.
FrontMatter frontMatterOf(const QString &block)
{
    FrontMatter matter;
    QString listKey;
    for (const QString &line : block.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1String("- ")) && !listKey.isEmpty()) {
            if (listKey == QLatin1String("tags"))
                matter.tags.append(unquoted(trimmed.mid(2)));
            continue;
        }
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon <= 0 || line.at(0).isSpace())
            continue;
        const QString key = line.left(colon).trimmed().toLower();
        const QString value = line.mid(colon + 1).trimmed();
        listKey = value.isEmpty() ? key : QString();
        if (key == QLatin1String("tags")) {
            QString list = value;
            if (list.startsWith(QLatin1Char('[')) && list.endsWith(QLatin1Char(']')))
                list = list.mid(1, list.size() - 2);
            for (const QString &tag : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
                if (!unquoted(tag).isEmpty())
                    matter.tags.append(unquoted(tag));
            continue;
        }
        matter.values.insert(key, unquoted(value));
    }
    return matter;
}

// The first embedded picture, or link to a sound, among the export's files:
// it becomes the note's attachment, and its link leaves the text.
// The files of a folder by their names, for embeds that name a file alone
// ("![[plan.png]]"), as editors of linked notes write them: the nearest
// such file, else the one with the shortest path.
class FilesByName {
public:
    explicit FilesByName(const SourceTree &tree)
    {
        for (const QString &file : tree.files()) {
            const QString key = SourceTree::fileNameOf(file).toCaseFolded();
            const auto found = m_paths.constFind(key);
            if (found == m_paths.cend() || file.size() < found->size())
                m_paths.insert(key, file);
        }
    }
    std::optional<QString> find(const SourceTree &tree, const QString &from, const QString &name) const
    {
        if (const auto near = SourceTree::resolve(from, name); near && tree.contains(*near))
            return near;
        if (name.contains(QLatin1Char('/')))
            return std::nullopt;
        const auto found = m_paths.constFind(name.toCaseFolded());
        return found == m_paths.cend() ? std::nullopt : std::optional<QString>(*found);
    }

private:
    QHash<QString, QString> m_paths;
};

// The pictures a note embeds and the sounds it links or embeds, in the
// order written, each taken out of the text; `first` takes the first alone.
std::vector<ForeignAttachment> takeAttachments(
    QString &text, const SourceTree &tree, const QString &file, const FilesByName &byName, bool first)
{
    // "![alt](path)" or "[text](path)": the destination in angle brackets
    // (any character but ">" and a line break), or plain (up to white space
    // or ")"), and an optional title; or "![[name]]", "![[name|size]]".
    static const QRegularExpression link(
        QStringLiteral("(!?)\\[[^\\]\\n]*\\]\\(\\s*(?:<([^>\\n]*)>|([^)\\s]+))(?:\\s+\"[^\"]*\")?\\s*\\)|!\\[\\[([^\\]|"
                       "#\\n]+)(?:[#|][^\\]\\n]*)?\\]\\]"));
    std::vector<ForeignAttachment> found;
    qsizetype from = 0;
    for (;;) {
        const QRegularExpressionMatch match = link.match(text, from);
        if (!match.hasMatch())
            break;
        const bool wiki = match.capturedStart(4) >= 0;
        const bool embedded = wiki || !match.captured(1).isEmpty();
        std::optional<QString> target;
        if (wiki) {
            target = byName.find(tree, file, match.captured(4).trimmed());
        } else {
            const QString written = match.capturedStart(2) >= 0 ? match.captured(2) : match.captured(3);
            if (const auto resolved = SourceTree::resolve(file, written); resolved && tree.contains(*resolved))
                target = resolved;
        }
        const FileKind kind = target ? kindOf(*target) : FileKind::Other;
        if (!target || kind == FileKind::Other || (!embedded && kind != FileKind::Audio)
            || (embedded && !wiki && kind != FileKind::Image)) {
            from = match.capturedEnd(0);
            continue;
        }
        // The link on a paragraph of its own goes with its paragraph break.
        const qsizetype start = match.capturedStart(0);
        const qsizetype end = match.capturedEnd(0);
        if (end == text.size() && text.left(start).endsWith(QLatin1String("\n\n"))) {
            text.truncate(start - 2);
        } else if (start == 0 && text.mid(end).startsWith(QLatin1String("\n\n"))) {
            text.remove(0, end + 2);
        } else if (text.left(start).endsWith(QLatin1Char('\n')) && text.mid(end).startsWith(QLatin1Char('\n'))) {
            // A line of its own goes with its line break.
            text.remove(start, end - start + 1);
        } else if (end == text.size() && text.left(start).endsWith(QLatin1Char('\n'))) {
            text.truncate(start - 1);
        } else if (start == 0 && text.mid(end).startsWith(QLatin1Char('\n'))) {
            text.remove(0, end + 1);
        } else {
            text.remove(start, end - start);
        }
        from = std::min(start, text.size());
        ForeignAttachment attachment;
        attachment.file = *target;
        attachment.image = kind == FileKind::Image;
        found.push_back(attachment);
        if (first)
            break;
    }
    return found;
}

std::optional<qint64> timeFromFileName(const QString &file)
{
    // "2024-03-14 10-30", "2024-03-14T10:30:00+02:00", or a day alone as
    // daily notes are named ("2024-03-14"), which is taken at noon: the
    // middle of that day wherever the reader is.
    static const QRegularExpression stamp(
        QStringLiteral("(?<!\\d)(\\d{4})-(\\d{2})-(\\d{2})(?:[ "
                       "T_](\\d{2})[-:.](\\d{2})(?:[-:.](\\d{2}))?(?:\\s?(Z|[+-]\\d{2}(?::?\\d{2})?))?)?(?!\\d)"));
    const QRegularExpressionMatch match = stamp.match(SourceTree::fileNameOf(file));
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    const bool dayAlone = match.capturedStart(4) < 0;
    const QTime time = dayAlone
        ? QTime(12, 0)
        : QTime(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    const QString zone = match.captured(7);
    if (zone.isEmpty())
        return QDateTime(date, time).toSecsSinceEpoch();
    int offset = 0;
    if (zone != QLatin1String("Z")) {
        const QString digits = QString(zone.mid(1)).remove(QLatin1Char(':'));
        offset = (digits.left(2).toInt() * 3600 + digits.mid(2, 2).toInt() * 60)
            * (zone.startsWith(QLatin1Char('-')) ? -1 : 1);
        if (std::abs(offset) > 14 * 3600)
            return std::nullopt;
    }
    return QDateTime(date, time, QTimeZone(offset)).toSecsSinceEpoch();
}

// A file's name is its title unless it is only a time ("2024-03-14",
// "2024-03-14 10-30", "20240314").
bool nameIsATime(const QString &name)
{
    static const QRegularExpression onlyTime(QStringLiteral("^[\\d\\s_.:TZ+-]*$"));
    return onlyTime.match(name).hasMatch();
}

// Text as the file holds it: UTF-8, else (an older editor's file) Latin-1,
// which reads every byte: one such file never refuses the folder.
QString lenientTextOf(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        text = QString::fromLatin1(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

} // namespace

qsizetype ForeignExport::photos() const
{
    return std::count_if(notes.cbegin(), notes.cend(),
        [](const ForeignNote &note) { return note.attachment && note.attachment->image; });
}

qsizetype ForeignExport::voiceNotes() const
{
    return std::count_if(notes.cbegin(), notes.cend(),
        [](const ForeignNote &note) { return note.attachment && !note.attachment->image; });
}

qsizetype ForeignExport::skippedCount() const
{
    qsizetype total = 0;
    for (qsizetype count : skipped)
        total += count;
    return total;
}

namespace {

// The plural forms of each counted phrase, for the translations; English
// builds its phrases from the words the readers name them by.
const char *translatableCount(const QString &plural)
{
    static const QHash<QString, const char *> phrases{
        {QStringLiteral("messages"), QT_TRANSLATE_N_NOOP("Backup", "%Ln messages")},
        {QStringLiteral("memos"), QT_TRANSLATE_N_NOOP("Backup", "%Ln memos")},
        {QStringLiteral("notes"), QT_TRANSLATE_N_NOOP("Backup", "%Ln notes")},
        {QStringLiteral("photos"), QT_TRANSLATE_N_NOOP("Backup", "%Ln photos")},
        {QStringLiteral("voice messages"), QT_TRANSLATE_N_NOOP("Backup", "%Ln voice messages")},
        {QStringLiteral("voice notes"), QT_TRANSLATE_N_NOOP("Backup", "%Ln voice notes")},
        {QStringLiteral("damaged messages"), QT_TRANSLATE_N_NOOP("Backup", "%Ln damaged messages")},
        {QStringLiteral("service messages"), QT_TRANSLATE_N_NOOP("Backup", "%Ln service messages")},
        {QStringLiteral("photos not included in the export"),
            QT_TRANSLATE_N_NOOP("Backup", "%Ln photos not included in the export")},
        {QStringLiteral("voice messages not included in the export"),
            QT_TRANSLATE_N_NOOP("Backup", "%Ln voice messages not included in the export")},
        {QStringLiteral("encrypted sections"), QT_TRANSLATE_N_NOOP("Backup", "%Ln encrypted sections")},
        {QStringLiteral("encrypted notes"), QT_TRANSLATE_N_NOOP("Backup", "%Ln encrypted notes")},
        {QStringLiteral("damaged attachments"), QT_TRANSLATE_N_NOOP("Backup", "%Ln damaged attachments")},
        {QStringLiteral("photos not included in the export (too large)"),
            QT_TRANSLATE_N_NOOP("Backup", "%Ln photos not included in the export (too large)")},
        {QStringLiteral("voice messages not included in the export (too large)"),
            QT_TRANSLATE_N_NOOP("Backup", "%Ln voice messages not included in the export (too large)")},
        {QStringLiteral("photos not available in the export"),
            QT_TRANSLATE_N_NOOP("Backup", "%Ln photos not available in the export")},
        {QStringLiteral("voice messages not available in the export"),
            QT_TRANSLATE_N_NOOP("Backup", "%Ln voice messages not available in the export")},
        {QStringLiteral("missing files"), QT_TRANSLATE_N_NOOP("Backup", "%Ln missing files")},
        {QStringLiteral("videos"), QT_TRANSLATE_N_NOOP("Backup", "%Ln videos")},
        {QStringLiteral("stickers"), QT_TRANSLATE_N_NOOP("Backup", "%Ln stickers")},
        {QStringLiteral("audio files"), QT_TRANSLATE_N_NOOP("Backup", "%Ln audio files")},
        {QStringLiteral("files"), QT_TRANSLATE_N_NOOP("Backup", "%Ln files")},
        {QStringLiteral("other messages"), QT_TRANSLATE_N_NOOP("Backup", "%Ln other messages")},
        {QStringLiteral("empty messages"), QT_TRANSLATE_N_NOOP("Backup", "%Ln empty messages")},
        {QStringLiteral("notes in the trash"), QT_TRANSLATE_N_NOOP("Backup", "%Ln notes in the trash")},
        {QStringLiteral("empty notes"), QT_TRANSLATE_N_NOOP("Backup", "%Ln empty notes")},
        {QStringLiteral("empty files"), QT_TRANSLATE_N_NOOP("Backup", "%Ln empty files")},
    };
    return phrases.value(plural, nullptr);
}

QString counted(qsizetype count, const QString &singular, const QString &plural)
{
    return countedText(count, singular, plural, translatableCount(plural));
}

} // namespace

QString ForeignExport::description() const
{
    QStringList parts{counted(items, itemNoun, itemNoun + QLatin1Char('s'))};
    if (const qsizetype photoCount = photos())
        parts.append(counted(photoCount, QStringLiteral("photo"), QStringLiteral("photos")));
    if (const qsizetype voiceCount = voiceNotes())
        parts.append(counted(voiceCount,
            itemNoun == QLatin1String("message") ? QStringLiteral("voice message") : QStringLiteral("voice note"),
            itemNoun == QLatin1String("message") ? QStringLiteral("voice messages") : QStringLiteral("voice notes")));
    return format + QStringLiteral(": ") + parts.join(QStringLiteral(", "));
}

namespace {

// "1 service message", "1 photo not included in the export": the noun of a
// kind is the word before its "not" or "in", or its last word.
QString singularOf(const QString &kind)
{
    QStringList words = kind.split(QLatin1Char(' '));
    qsizetype noun = words.size() - 1;
    for (qsizetype i = 1; i < words.size(); ++i) {
        if (words.at(i) == QLatin1String("not") || words.at(i) == QLatin1String("in")) {
            noun = i - 1;
            break;
        }
    }
    if (noun >= 0 && words.at(noun).endsWith(QLatin1Char('s')))
        words[noun].chop(1);
    return words.join(QLatin1Char(' '));
}

} // namespace

QString ForeignExport::skippedText() const
{
    QStringList parts;
    for (auto it = skipped.cbegin(); it != skipped.cend(); ++it)
        parts.append(counted(it.value(), singularOf(it.key()), it.key()));
    return parts.join(QStringLiteral(", "));
}

namespace {

// A ByteStream as the standard streams read it, for the JSON parser.
class StreamBuffer final : public std::streambuf {
public:
    explicit StreamBuffer(ByteStream &input)
        : m_input(input)
        , m_buffer(size_t(256 * 1024))
    {
    }

protected:
    int_type underflow() override
    {
        if (gptr() < egptr())
            return traits_type::to_int_type(*gptr());
        const qint64 got = m_input.read(m_buffer.data(), qint64(m_buffer.size()));
        if (got <= 0)
            return traits_type::eof();
        setg(m_buffer.data(), m_buffer.data(), m_buffer.data() + got);
        return traits_type::to_int_type(*gptr());
    }

private:
    ByteStream &m_input;
    std::vector<char> m_buffer;
};

// The messages of one chat as they are read, and what they answer.
struct TelegramChat {
    ForeignExport result;
    QHash<qint64, qint32> indexById;
    std::vector<std::optional<qint64>> answers;
    // Where each answered message is, when the export says ("user123",
    // "channel456"): a reply into another chat answers nothing here.
    std::vector<QString> answeredPeers;
    std::optional<qint64> id;
};

// Whether a message answered in `peer` is one of this chat's.
bool answersThisChat(const TelegramChat &chat, const QString &peer)
{
    if (peer.isEmpty())
        return true;
    QString digits;
    for (const QChar c : peer)
        if (c.isDigit())
            digits += c;
    bool number = false;
    const qint64 id = digits.toLongLong(&number);
    return number && chat.id && *chat.id == id;
}

void takeTelegramMessage(const Json &message, TelegramChat &chat, const SourceTree &tree, const QString &resultFile,
    const ForeignLimits &limits)
{
    ForeignExport &result = chat.result;
    ++result.items;
    if (!message.is_object()) {
        result.skip(QStringLiteral("damaged messages"));
        return;
    }
    const QString type = stringOf(message, "type");
    if (!type.isEmpty() && type != QLatin1String("message")) {
        result.skip(QStringLiteral("service messages"));
        return;
    }
    ForeignNote note;
    note.text = message.contains("text") ? telegramText(message["text"]) : QString();
    if (const auto seconds = numberOf(message, "date_unixtime"))
        note.createdAtSeconds = *seconds;
    else if (const QString date = stringOf(message, "date"); !date.isEmpty())
        // Written in the exporting computer's time zone, without it.
        note.createdAtSeconds = QDateTime::fromString(date, Qt::ISODate).toSecsSinceEpoch();
    // "Forwarded from" leads the text, as the chat showed it.
    if (const QString from = stringOf(message, "forwarded_from"); !from.isEmpty()) {
        const QString line = QCoreApplication::translate("Backup", "Forwarded from %1").arg(from);
        note.text = note.text.isEmpty() ? line : line + QLatin1Char('\n') + note.text;
    }
    bool mediaSkipped = false;
    const QString photo = stringOf(message, "photo");
    const QString file = stringOf(message, "file");
    const QString mediaType = stringOf(message, "media_type");
    // A photo sent as a file (uncompressed) comes as a file with a picture's
    // type and no kind of media.
    const auto fileAsPhoto = [&]() -> std::optional<QString> {
        if (photo.isEmpty() && mediaType.isEmpty() && !file.isEmpty()
            && stringOf(message, "mime_type").startsWith(QLatin1String("image/"))) {
            if (leftOutKind(file, QString()))
                return file;
            if (const auto path = SourceTree::resolve(resultFile, file);
                path && tree.contains(*path) && isPicture(tree, *path))
                return file;
        }
        return std::nullopt;
    }();
    if (!photo.isEmpty() || fileAsPhoto) {
        const QString written = fileAsPhoto ? *fileAsPhoto : photo;
        const auto path = SourceTree::resolve(resultFile, written);
        if (const auto leftOut = leftOutKind(written, QStringLiteral("photos"))) {
            result.skip(*leftOut);
            mediaSkipped = true;
        } else if (!path || !tree.contains(*path)) {
            result.skip(QStringLiteral("missing files"));
            mediaSkipped = true;
        } else {
            note.attachment = ForeignAttachment{*path, true, std::nullopt, {}};
        }
    } else if (message.contains("file") || message.contains("media_type")) {
        const auto path = SourceTree::resolve(resultFile, file);
        if (mediaType != QLatin1String("voice_message")) {
            result.skip(telegramMediaKind(mediaType));
            mediaSkipped = true;
        } else if (const auto leftOut = leftOutKind(file, QStringLiteral("voice messages"))) {
            result.skip(*leftOut);
            mediaSkipped = true;
        } else if (!path || !tree.contains(*path)) {
            result.skip(QStringLiteral("missing files"));
            mediaSkipped = true;
        } else {
            std::optional<qint64> duration;
            // A day at most: longer is no voice message's length, and would not fit as milliseconds.
            if (const auto seconds = numberOf(message, "duration_seconds");
                seconds && *seconds >= 0 && *seconds <= 86400)
                duration = *seconds * 1000;
            note.attachment = ForeignAttachment{*path, false, duration, {}};
        }
    } else if (note.text.isEmpty()
        && (message.contains("location_information") || message.contains("poll")
            || message.contains("contact_information") || message.contains("sticker_emoji"))) {
        result.skip(QStringLiteral("other messages"));
        return;
    }
    if (note.text.isEmpty() && !note.attachment) {
        if (!mediaSkipped)
            result.skip(QStringLiteral("empty messages"));
        return;
    }
    if (const auto id = numberOf(message, "id"))
        chat.indexById.insert(*id, qint32(result.notes.size()));
    chat.answers.push_back(numberOf(message, "reply_to_message_id"));
    chat.answeredPeers.push_back(stringOf(message, "reply_to_peer_id"));
    if (chat.answeredPeers.back().isEmpty()) {
        if (const auto peer = numberOf(message, "reply_to_peer_id"))
            chat.answeredPeers.back() = QString::number(*peer);
    }
    addNote(result, std::move(note), limits);
}

} // namespace

ForeignExport readTelegramExport(const SourceTree &tree, const QString &resultFile, const ForeignLimits &limits)
{
    // The file is read as a stream and each message is taken, then dropped,
    // as the parser finishes it: an export of any size is never held whole.
    // Its two shapes: one chat, {"messages": [...]}, or a full export,
    // {"chats": {"list": [{"type": ..., "messages": [...]}, ...]}}, of which
    // the saved messages are taken.
    using Event = Json::parse_event_t;
    std::vector<std::string> keys(8);
    bool oneChat = false;
    bool fullExport = false;
    std::optional<TelegramChat> saved;
    TelegramChat current;
    std::string currentType;
    Json::parser_callback_t take = [&](int depth, Event event, Json &parsed) {
        if (event == Event::key) {
            if (size_t(depth) < keys.size())
                keys[size_t(depth)] = parsed.get<std::string>();
            return true;
        }
        const bool inList = depth >= 3 && keys[1] == "chats" && keys[2] == "list";
        if (event == Event::array_start && depth == 1 && keys[1] == "messages")
            oneChat = true;
        if (event == Event::array_start && depth == 2 && keys[1] == "chats" && keys[2] == "list")
            fullExport = true;
        if (event == Event::object_start && depth == 3 && inList) {
            current = TelegramChat{};
            currentType.clear();
            keys[4].clear();
        }
        if (event == Event::value && depth == 4 && inList && keys[4] == "type" && parsed.is_string())
            currentType = parsed.get<std::string>();
        if (event == Event::value && parsed.is_number_integer()
            && ((depth == 4 && inList && keys[4] == "id") || (depth == 1 && keys[1] == "id")))
            current.id = parsed.get<qint64>();
        const bool message = (depth == 2 && keys[1] == "messages") || (depth == 5 && inList && keys[4] == "messages");
        if (message && (event == Event::object_end || event == Event::value || event == Event::array_end)) {
            // Another chat's messages are passed over; those of a chat whose
            // type comes after them are kept until the type is known.
            const bool wanted = !inList || (!saved && (currentType.empty() || currentType == "saved_messages"));
            if (wanted)
                takeTelegramMessage(parsed, current, tree, resultFile, limits);
            return false;
        }
        if (event == Event::object_end && depth == 3 && inList) {
            if (!saved && currentType == "saved_messages")
                saved = std::move(current);
            current = TelegramChat{};
            return false;
        }
        return true;
    };
    const std::unique_ptr<ByteStream> input = tree.stream(resultFile, limits.maxStreamedJsonBytes);
    StreamBuffer buffer(*input);
    std::istream text(&buffer);
    const Json rest = Json::parse(text, take, false);
    if (rest.is_discarded())
        failForeign(QCoreApplication::translate("Backup", "%1 is not valid JSON.").arg(resultFile));

    TelegramChat chat;
    if (oneChat) {
        chat = std::move(current);
    } else if (fullExport) {
        if (!saved)
            failForeign(QCoreApplication::translate("Backup",
                "The Telegram export holds no Saved Messages; export them with the "
                "\"Machine-readable JSON\" format."));
        chat = std::move(*saved);
    } else {
        failForeign(QCoreApplication::translate("Backup", "%1 is not a Telegram export.").arg(resultFile));
    }
    ForeignExport result = std::move(chat.result);
    result.format = QCoreApplication::translate("Backup", "Telegram export");
    result.itemNoun = QStringLiteral("message");
    for (size_t i = 0; i < result.notes.size(); ++i) {
        if (chat.answers[i] && answersThisChat(chat, chat.answeredPeers[i]))
            result.notes[i].replyTo = chat.indexById.value(*chat.answers[i], -1);
    }
    flattenReplies(result.notes);
    return result;
}

ForeignExport readMemosExport(const SourceTree &tree, const ForeignLimits &limits)
{
    // The manifest at the top, or in the one folder the archive was made of.
    QString top;
    if (!tree.contains(QStringLiteral("manifest.json"))) {
        for (const QString &file : tree.files()) {
            if (SourceTree::fileNameOf(file) == QLatin1String("manifest.json")
                && !SourceTree::folderOf(file).contains(QLatin1Char('/'))) {
                top = SourceTree::folderOf(file) + QLatin1Char('/');
                break;
            }
        }
    }
    const Json manifest = jsonOf(tree, top + QStringLiteral("manifest.json"), limits);
    const QString format = stringOf(manifest, "format");
    if (format != QLatin1String("memos-export") && format != QLatin1String("memos-archive"))
        failForeign(QCoreApplication::translate("Backup", "The archive's manifest is not a Memos export's."));

    ForeignExport result;
    result.format = QCoreApplication::translate("Backup", "Memos export");
    result.itemNoun = QStringLiteral("memo");
    const QString memos = top + QStringLiteral("memos/");
    QHash<QString, qint32> indexByUid;
    QList<QPair<qint32, QString>> parents;
    for (const QString &file : tree.files()) {
        if (!file.startsWith(memos) || !file.endsWith(QLatin1String(".json"))
            || file.mid(memos.size()).contains(QLatin1Char('/')))
            continue;
        ++result.items;
        const Json memo = jsonOf(tree, file, limits);
        const QString uid = SourceTree::fileNameOf(file).chopped(5);
        ForeignNote note;
        const QString markdown = memos + uid + QStringLiteral(".md");
        if (tree.contains(markdown))
            note.text = textOf(tree.read(markdown, limits.maxTextFileBytes), markdown);
        else
            note.text = stringOf(memo, "content");
        if (const auto time = timeFromIso(stringOf(memo, "createTime")))
            note.createdAtSeconds = *time;
        else if (const auto seconds = numberOf(memo, "createdTs"))
            note.createdAtSeconds = *seconds;
        const QString state = stringOf(memo, "state") + stringOf(memo, "rowStatus");
        const bool archived = state.contains(QLatin1String("ARCHIVED"))
            || (memo.is_object() && memo.contains("archived") && memo["archived"].is_boolean()
                && memo["archived"].get<bool>());
        if (archived) {
            //: The stack that archived memos and Google Keep notes are brought into.
            note.stack = QCoreApplication::translate("Backup", "Archived");
        } else if (memo.is_object() && memo.contains("tags") && memo["tags"].is_array()) {
            for (const Json &tag : memo["tags"]) {
                if (tag.is_string() && !tag.get<std::string>().empty()) {
                    note.stack = QString::fromStdString(tag.get<std::string>());
                    break;
                }
            }
        }
        // Its files: the first on the memo, each further one on a reply of its own.
        std::vector<ForeignAttachment> attachments;
        const char *listKey = memo.contains("attachments") ? "attachments" : "resources";
        if (memo.is_object() && memo.contains(listKey) && memo[listKey].is_array()) {
            for (const Json &attachment : memo[listKey]) {
                // A link kept as an attachment has no file: it is a line of the text.
                if (const QString link = stringOf(attachment, "externalLink"); !link.isEmpty()) {
                    if (!note.text.contains(link))
                        note.text += (note.text.isEmpty() ? QString() : QStringLiteral("\n")) + link;
                    continue;
                }
                const QString fileName = stringOf(attachment, "filename");
                const QString mime = stringOf(attachment, "type");
                std::optional<QString> found;
                for (const char *key : {"path", "file", "localPath"}) {
                    if (const QString written = stringOf(attachment, key); !written.isEmpty()) {
                        if (auto path = SourceTree::resolve(top, written); path && tree.contains(*path)) {
                            found = path;
                            break;
                        }
                    }
                }
                if (!found && !fileName.isEmpty() && !fileName.contains(QLatin1Char('/'))) {
                    for (const QString &candidate : {memos + uid + QLatin1Char('/') + fileName,
                             top + QStringLiteral("attachments/") + uid + QLatin1Char('/') + fileName,
                             top + QStringLiteral("attachments/") + fileName,
                             top + QStringLiteral("resources/") + fileName, memos + fileName}) {
                        if (tree.contains(candidate)) {
                            found = candidate;
                            break;
                        }
                    }
                }
                if (!found) {
                    result.skip(QStringLiteral("missing files"));
                    continue;
                }
                const FileKind kind = kindOf(*found, mime);
                if (kind == FileKind::Other) {
                    result.skip(QStringLiteral("files"));
                    continue;
                }
                attachments.push_back(ForeignAttachment{*found, kind == FileKind::Image, std::nullopt, {}});
            }
        }
        if (!attachments.empty())
            note.attachment = attachments.front();
        QString parent = stringOf(memo, "parent");
        if (parent.startsWith(QLatin1String("memos/")))
            parent = parent.mid(6);
        const qint32 index = qint32(result.notes.size());
        indexByUid.insert(uid, index);
        // Also by the name the memo gives itself, which a parent may use.
        for (const char *key : {"uid", "name"}) {
            QString own = stringOf(memo, key);
            if (own.startsWith(QLatin1String("memos/")))
                own = own.mid(6);
            if (!own.isEmpty())
                indexByUid.insert(own, index);
        }
        if (!parent.isEmpty())
            parents.append({index, parent});
        addWithFileReplies(result, std::move(note), attachments, limits);
    }
    for (const auto &[index, parent] : std::as_const(parents))
        result.notes[size_t(index)].replyTo = indexByUid.value(parent, -1);
    // A memo answering another keeps its own files' replies on the thread's root.
    flattenReplies(result.notes);
    // Replies live in their note's thread, not in a stack of their own.
    for (ForeignNote &note : result.notes)
        if (note.replyTo >= 0)
            note.stack.clear();
    return result;
}

ForeignExport readKeepExport(const SourceTree &tree, const QString &folder, const ForeignLimits &limits)
{
    ForeignExport result;
    result.format = QCoreApplication::translate("Backup", "Google Keep export");
    result.itemNoun = QStringLiteral("note");
    const QString prefix = folder.isEmpty() ? QString() : folder + QLatin1Char('/');
    for (const QString &file : tree.files()) {
        if (!file.startsWith(prefix) || !file.endsWith(QLatin1String(".json"))
            || file.mid(prefix.size()).contains(QLatin1Char('/')))
            continue;
        const Json keep = jsonOf(tree, file, limits);
        if (!keep.is_object() || (!keep.contains("createdTimestampUsec") && !keep.contains("userEditedTimestampUsec")))
            continue;
        ++result.items;
        if (keep.contains("isTrashed") && keep["isTrashed"].is_boolean() && keep["isTrashed"].get<bool>()) {
            result.skip(QStringLiteral("notes in the trash"));
            continue;
        }
        ForeignNote note;
        QStringList lines;
        if (const QString title = stringOf(keep, "title"); !title.isEmpty())
            lines.append(title);
        if (const QString body = stringOf(keep, "textContent"); !body.isEmpty())
            lines.append(body);
        if (keep.contains("listContent") && keep["listContent"].is_array()) {
            for (const Json &item : keep["listContent"]) {
                const bool checked = item.is_object() && item.contains("isChecked") && item["isChecked"].is_boolean()
                    && item["isChecked"].get<bool>();
                lines.append((checked ? QStringLiteral("☑ ") : QStringLiteral("☐ ")) + stringOf(item, "text"));
            }
        }
        note.text = lines.join(QLatin1Char('\n'));
        if (keep.contains("annotations") && keep["annotations"].is_array()) {
            for (const Json &annotation : keep["annotations"]) {
                const QString url = stringOf(annotation, "url");
                if (!url.isEmpty() && !note.text.contains(url))
                    note.text += (note.text.isEmpty() ? QString() : QStringLiteral("\n")) + url;
            }
        }
        const auto micros = numberOf(keep, "createdTimestampUsec");
        const auto edited = numberOf(keep, "userEditedTimestampUsec");
        note.createdAtSeconds = (micros && *micros > 0 ? *micros : edited.value_or(0)) / 1000000;
        // Archived notes go to "Archived", as archived memos do; else the first label.
        if (keep.contains("isArchived") && keep["isArchived"].is_boolean() && keep["isArchived"].get<bool>())
            note.stack = QCoreApplication::translate("Backup", "Archived");
        else if (keep.contains("labels") && keep["labels"].is_array() && !keep["labels"].empty())
            note.stack = stringOf(keep["labels"][0], "name");
        std::vector<ForeignAttachment> attachments;
        if (keep.contains("attachments") && keep["attachments"].is_array()) {
            for (const Json &attachment : keep["attachments"]) {
                const QString written = stringOf(attachment, "filePath");
                auto path = SourceTree::resolve(file, written);
                // Keep names a photo ".jpeg" that Takeout stores as ".jpg", and the other way round.
                if (path && !tree.contains(*path)) {
                    QString other = *path;
                    if (other.endsWith(QLatin1String(".jpeg")))
                        other.replace(other.size() - 5, 5, QStringLiteral(".jpg"));
                    else if (other.endsWith(QLatin1String(".jpg")))
                        other.replace(other.size() - 4, 4, QStringLiteral(".jpeg"));
                    path = other;
                }
                if (!path || !tree.contains(*path)) {
                    result.skip(QStringLiteral("missing files"));
                    continue;
                }
                const FileKind kind = kindOf(*path, stringOf(attachment, "mimetype"));
                if (kind == FileKind::Other) {
                    result.skip(QStringLiteral("files"));
                    continue;
                }
                attachments.push_back(ForeignAttachment{*path, kind == FileKind::Image, std::nullopt, {}});
            }
        }
        // The first picture on the note; the other files on replies.
        std::stable_partition(
            attachments.begin(), attachments.end(), [](const ForeignAttachment &a) { return a.image; });
        if (!attachments.empty())
            note.attachment = attachments.front();
        if (note.text.isEmpty() && !note.attachment) {
            result.skip(QStringLiteral("empty notes"));
            continue;
        }
        addWithFileReplies(result, std::move(note), attachments, limits);
    }
    if (result.items == 0)
        failForeign(QCoreApplication::translate("Backup", "The folder holds no Google Keep notes."));
    return result;
}

ForeignExport readMarkdownFolder(const SourceTree &tree, const ForeignLimits &limits)
{
    ForeignExport result;
    result.format = QCoreApplication::translate("Backup", "Markdown folder");
    result.itemNoun = QStringLiteral("note");
    std::vector<std::optional<qint64>> orders;
    qsizetype markdownFiles = 0;
    const QString marker = QStringLiteral("\n\n") + QLatin1String(markdown_format::replyRule) + QLatin1Char('\n')
        + QLatin1String(markdown_format::replyMarkerStart);
    const FilesByName byName(tree);
    for (const QString &file : tree.files()) {
        if (!file.endsWith(QLatin1String(".md"), Qt::CaseInsensitive)
            && !file.endsWith(QLatin1String(".markdown"), Qt::CaseInsensitive))
            continue;
        // Hidden folders hold an editor's own files and its trash (".obsidian", ".trash").
        if (file.startsWith(QLatin1Char('.')) || file.contains(QLatin1String("/.")))
            continue;
        ++markdownFiles;
        QString text = lenientTextOf(tree.read(file, limits.maxTextFileBytes));
        // A file whose front matter ends its lines with LF alone (Quillery's
        // export among them) keeps the CRs its notes hold; elsewhere CRLF is
        // only how the file was saved.
        if (!text.startsWith(QLatin1String("---\n")))
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        FrontMatter matter;
        if (text.startsWith(QLatin1String("---\n"))) {
            const qsizetype end = text.indexOf(QLatin1String("\n---\n"), 3);
            const qsizetype endAtFileEnd = text.endsWith(QLatin1String("\n---")) ? text.size() - 4 : -1;
            if (end >= 0 || endAtFileEnd >= 3) {
                const qsizetype close = end >= 0 ? end : endAtFileEnd;
                matter = frontMatterOf(text.mid(4, close - 4));
                text = text.mid(std::min<qsizetype>(close + 5, text.size()));
                // The blank line written after the front matter.
                if (text.startsWith(QLatin1Char('\n')))
                    text.remove(0, 1);
            }
        }
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);

        // The note, then its replies, each after its rule and marker.
        QStringList blocks;
        QList<std::optional<qint64>> replyTimes;
        QList<std::optional<qint64>> replyOrders;
        QList<std::optional<qint64>> replyDurations;
        qsizetype from = 0;
        for (;;) {
            const qsizetype at = text.indexOf(marker, from);
            blocks.append(text.mid(from, at < 0 ? -1 : at - from));
            if (at < 0)
                break;
            const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), at + marker.size());
            const QString markerLine = text.mid(at + 2 + qsizetype(qstrlen(markdown_format::replyRule)) + 1,
                (lineEnd < 0 ? text.size() : lineEnd) - (at + 2 + qsizetype(qstrlen(markdown_format::replyRule)) + 1));
            static const QRegularExpression created(QStringLiteral("created:\\s*(\\S+)"));
            const QRegularExpressionMatch match = created.match(markerLine);
            replyTimes.append(match.hasMatch() ? markdown_format::parseTime(match.captured(1)) : std::nullopt);
            static const QRegularExpression place(QStringLiteral("order:\\s*(\\d+)"));
            const QRegularExpressionMatch placed = place.match(markerLine);
            replyOrders.append(
                placed.hasMatch() ? std::optional<qint64>(placed.captured(1).toLongLong()) : std::nullopt);
            static const QRegularExpression length(QStringLiteral("duration_ms:\\s*(\\d+)"));
            const QRegularExpressionMatch lasting = length.match(markerLine);
            replyDurations.append(
                lasting.hasMatch() ? std::optional<qint64>(lasting.captured(1).toLongLong()) : std::nullopt);
            from = lineEnd < 0 ? text.size() : lineEnd + 1;
            if (text.mid(from).startsWith(QLatin1Char('\n')))
                ++from;
        }

        std::optional<qint64> time;
        // "date" as static site generators and many editors write it.
        for (const QString &key : {QStringLiteral("created"), QStringLiteral("date")}) {
            if (!time && matter.values.contains(key))
                time = markdown_format::parseTime(matter.values.value(key));
        }
        if (!time)
            time = timeFromFileName(file);
        if (!time)
            time = tree.modifiedSeconds(file);
        QString stack = matter.values.value(QStringLiteral("stack"));
        if (stack.isEmpty() && file.contains(QLatin1Char('/')))
            stack = file.left(file.indexOf(QLatin1Char('/')));
        if (stack.isEmpty() && !matter.tags.isEmpty())
            stack = matter.tags.first();

        // Quillery's own export (it writes "order") escapes a line of a note
        // that begins like a reply's marker with one more backslash.
        const bool ownExport = matter.values.contains(QStringLiteral("order"));
        bool hasLength = false;
        const qint64 rootLength = matter.values.value(QStringLiteral("duration_ms")).toLongLong(&hasLength);

        // The title, when the text does not begin with it: the front
        // matter's, else the file's name unless that is only a time.
        if (!ownExport && !blocks.isEmpty()) {
            QString title = matter.values.value(QStringLiteral("title")).trimmed();
            if (title.isEmpty()) {
                QString name = SourceTree::fileNameOf(file);
                name.truncate(name.lastIndexOf(QLatin1Char('.')));
                if (!nameIsATime(name))
                    title = name.trimmed();
            }
            QString &body = blocks.first();
            const QString firstLine = body.section(QLatin1Char('\n'), 0, 0);
            QString heading = firstLine;
            while (heading.startsWith(QLatin1Char('#')))
                heading.remove(0, 1);
            if (!title.isEmpty() && heading.trimmed() != title && firstLine.trimmed() != title)
                body = body.trimmed().isEmpty() ? title : title + QLatin1Char('\n') + body;
        }

        const qint32 root = qint32(result.notes.size());
        std::vector<ForeignAttachment> further;
        for (qsizetype b = 0; b < blocks.size(); ++b) {
            ForeignNote note;
            note.text = blocks.at(b);
            // Quillery's own export holds one file a block; another editor's
            // note may embed many: the first on the note, the rest on replies.
            std::vector<ForeignAttachment> attachments = takeAttachments(note.text, tree, file, byName, ownExport);
            if (!attachments.empty())
                note.attachment = attachments.front();
            if (b == 0 && attachments.size() > 1)
                further.assign(attachments.begin() + 1, attachments.end());
            if (ownExport) {
                static const QRegularExpression escaped(QStringLiteral("(^|\\n)<!-- \\\\(\\\\*)reply"));
                note.text.replace(escaped, QStringLiteral("\\1<!-- \\2reply"));
            }
            const std::optional<qint64> length
                = b == 0 ? (hasLength ? std::optional<qint64>(rootLength) : std::nullopt) : replyDurations.at(b - 1);
            if (note.attachment && !note.attachment->image && length && *length >= 0)
                note.attachment->durationMs = length;
            if (b == 0) {
                note.stack = stack;
                note.createdAtSeconds = time.value_or(0);
                bool number = false;
                const qint64 order = matter.values.value(QStringLiteral("order")).toLongLong(&number);
                orders.push_back(number ? std::optional<qint64>(order) : std::nullopt);
            } else {
                note.createdAtSeconds = replyTimes.at(b - 1).value_or(time.value_or(0));
                note.replyTo = root;
                orders.push_back(replyOrders.at(b - 1));
            }
            // A file counts as its note and each reply in it, as the import will tell them.
            ++result.items;
            if (b == 0 && note.text.isEmpty() && !note.attachment && blocks.size() == 1) {
                result.skip(QStringLiteral("empty files"));
                orders.pop_back();
                break;
            }
            const qint64 created = note.createdAtSeconds;
            addNote(result, std::move(note), limits);
            if (b == 0) {
                for (const ForeignAttachment &attachment : further) {
                    ForeignNote reply;
                    reply.createdAtSeconds = created;
                    reply.replyTo = root;
                    reply.attachment = attachment;
                    reply.carriesFile = true;
                    addNote(result, std::move(reply), limits);
                    orders.push_back(std::nullopt);
                }
            }
        }
    }
    if (markdownFiles == 0)
        failForeign(QCoreApplication::translate("Backup", "The folder holds no Markdown files."));
    // Notes of one second keep the order they were exported in, across files.
    std::vector<size_t> sorted(result.notes.size());
    std::iota(sorted.begin(), sorted.end(), size_t(0));
    std::stable_sort(sorted.begin(), sorted.end(), [&](size_t a, size_t b) {
        const ForeignNote &x = result.notes[a];
        const ForeignNote &y = result.notes[b];
        if (x.createdAtSeconds != y.createdAtSeconds)
            return x.createdAtSeconds < y.createdAtSeconds;
        if (orders[a] && orders[b])
            return *orders[a] < *orders[b];
        return false;
    });
    std::vector<qint32> placeOf(sorted.size());
    for (size_t place = 0; place < sorted.size(); ++place)
        placeOf[sorted[place]] = qint32(place);
    std::vector<ForeignNote> notes;
    notes.reserve(sorted.size());
    for (const size_t index : sorted) {
        ForeignNote note = std::move(result.notes[index]);
        if (note.replyTo >= 0)
            note.replyTo = placeOf[size_t(note.replyTo)];
        notes.push_back(std::move(note));
    }
    result.notes = std::move(notes);
    return result;
}

ForeignExport readSimplenoteExport(const SourceTree &tree, const QString &file, const ForeignLimits &limits)
{
    const Json all = jsonOf(tree, file, limits);
    if (!all.is_object() || !all.contains("activeNotes") || !all["activeNotes"].is_array())
        failForeign(QCoreApplication::translate("Backup", "%1 is not a Simplenote export.").arg(file));
    ForeignExport result;
    result.format = QCoreApplication::translate("Backup", "Simplenote export");
    result.itemNoun = QStringLiteral("note");
    std::vector<ForeignNote> notes;
    for (const Json &entry : all["activeNotes"]) {
        ++result.items;
        ForeignNote note;
        // Simplenote keeps the title as the text's first line, with Windows line ends.
        note.text = stringOf(entry, "content").replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed();
        if (const auto time = timeFromIso(stringOf(entry, "creationDate")))
            note.createdAtSeconds = *time;
        else if (const auto modified = timeFromIso(stringOf(entry, "lastModified")))
            note.createdAtSeconds = *modified;
        if (entry.is_object() && entry.contains("tags") && entry["tags"].is_array()) {
            for (const Json &tag : entry["tags"]) {
                if (tag.is_string() && !tag.get<std::string>().empty()) {
                    note.stack = QString::fromStdString(tag.get<std::string>());
                    break;
                }
            }
        }
        if (note.text.isEmpty()) {
            result.skip(QStringLiteral("empty notes"));
            continue;
        }
        notes.push_back(std::move(note));
    }
    if (all.contains("trashedNotes") && all["trashedNotes"].is_array() && !all["trashedNotes"].empty()) {
        result.items += qsizetype(all["trashedNotes"].size());
        result.skip(QStringLiteral("notes in the trash"), qsizetype(all["trashedNotes"].size()));
    }
    // Listed newest first or in any order: brought in oldest first, as the timeline reads.
    std::stable_sort(notes.begin(), notes.end(),
        [](const ForeignNote &a, const ForeignNote &b) { return a.createdAtSeconds < b.createdAtSeconds; });
    for (ForeignNote &note : notes)
        addNote(result, std::move(note), limits);
    return result;
}

ForeignExport readStandardNotesBackup(const SourceTree &tree, const QString &file, const ForeignLimits &limits)
{
    const Json backup = jsonOf(tree, file, limits);
    if (!backup.is_object() || !backup.contains("items") || !backup["items"].is_array())
        failForeign(QCoreApplication::translate("Backup", "%1 is not a Standard Notes backup.").arg(file));
    const Json &items = backup["items"];
    // An encrypted backup seals each item's content in a string ("004:…")
    // and carries the key's parameters; nothing in it can be read here.
    const bool encrypted = backup.contains("keyParams") || backup.contains("auth_params")
        || std::any_of(items.begin(), items.end(), [](const Json &item) {
               return item.is_object() && item.contains("content") && item["content"].is_string();
           });
    if (encrypted)
        failForeign(QCoreApplication::translate("Backup",
            "This Standard Notes backup is encrypted. In Standard Notes, choose Preferences → Backups and "
            "download a decrypted backup, then import that file."));
    ForeignExport result;
    result.format = QCoreApplication::translate("Backup", "Standard Notes backup");
    result.itemNoun = QStringLiteral("note");
    // A note's stack is the first tag that names it.
    QHash<QString, QString> tagOf;
    for (const Json &item : items) {
        if (stringOf(item, "content_type") != QLatin1String("Tag") || !item.contains("content"))
            continue;
        const Json &content = item["content"];
        const QString title = stringOf(content, "title");
        if (title.isEmpty() || !content.is_object() || !content.contains("references")
            || !content["references"].is_array())
            continue;
        for (const Json &reference : content["references"]) {
            const QString uuid = stringOf(reference, "uuid");
            if (!uuid.isEmpty() && !tagOf.contains(uuid))
                tagOf.insert(uuid, title);
        }
    }
    std::vector<ForeignNote> notes;
    for (const Json &item : items) {
        if (stringOf(item, "content_type") != QLatin1String("Note"))
            continue;
        ++result.items;
        const Json content = item.is_object() && item.contains("content") ? item["content"] : Json::object();
        const auto flag = [&](const char *key) {
            return content.is_object() && content.contains(key) && content[key].is_boolean()
                && content[key].get<bool>();
        };
        if (flag("trashed")
            || (item.is_object() && item.contains("deleted") && item["deleted"].is_boolean()
                && item["deleted"].get<bool>())) {
            result.skip(QStringLiteral("notes in the trash"));
            continue;
        }
        ForeignNote note;
        const QString title = stringOf(content, "title").trimmed();
        const QString body = stringOf(content, "text").trimmed();
        note.text = title.isEmpty() || body.startsWith(title) ? body
            : body.isEmpty()                                  ? title
                                                              : title + QLatin1Char('\n') + body;
        if (const auto time = timeFromIso(stringOf(item, "created_at")))
            note.createdAtSeconds = *time;
        if (flag("archived"))
            note.stack = QCoreApplication::translate("Backup", "Archived");
        else
            note.stack = tagOf.value(stringOf(item, "uuid"));
        if (note.text.isEmpty()) {
            result.skip(QStringLiteral("empty notes"));
            continue;
        }
        notes.push_back(std::move(note));
    }
    std::stable_sort(notes.begin(), notes.end(),
        [](const ForeignNote &a, const ForeignNote &b) { return a.createdAtSeconds < b.createdAtSeconds; });
    for (ForeignNote &note : notes)
        addNote(result, std::move(note), limits);
    return result;
}

namespace {

// One item of Joplin's RAW format: its title and body, then a block of
// "key: value" lines after a blank line, "type_" saying what it is.
struct JoplinItem {
    QString title;
    QString body;
    QHash<QString, QString> values;
    int type = 0;
};

std::optional<JoplinItem> joplinItemOf(const QString &text)
{
    static const QRegularExpression field(QStringLiteral("^([a-z_]+): ?(.*)$"));
    QStringList lines = text.split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    JoplinItem item;
    qsizetype start = lines.size();
    while (start > 0) {
        const QRegularExpressionMatch match = field.match(lines.at(start - 1));
        if (!match.hasMatch())
            break;
        item.values.insert(match.captured(1), match.captured(2));
        --start;
    }
    bool known = false;
    item.type = item.values.value(QStringLiteral("type_")).toInt(&known);
    if (!known || !item.values.contains(QStringLiteral("id")))
        return std::nullopt;
    // The blank line before the fields is not the body's.
    if (start > 0 && lines.at(start - 1).isEmpty())
        --start;
    lines.erase(lines.begin() + start, lines.end());
    if (!lines.isEmpty())
        item.title = lines.takeFirst();
    if (!lines.isEmpty() && lines.first().isEmpty())
        lines.removeFirst();
    item.body = lines.join(QLatin1Char('\n'));
    return item;
}

} // namespace

ForeignExport readJoplinExport(const SourceTree &tree, const ForeignLimits &limits)
{
    ForeignExport result;
    result.format = QCoreApplication::translate("Backup", "Joplin export");
    result.itemNoun = QStringLiteral("note");
    QHash<QString, JoplinItem> folders;
    QHash<QString, JoplinItem> resources;
    QHash<QString, QString> tags;
    QHash<QString, QString> firstTagOf;
    std::vector<JoplinItem> notes;
    for (const QString &file : tree.files()) {
        if (file.contains(QLatin1Char('/')) || !file.endsWith(QLatin1String(".md")))
            continue;
        const QString text = lenientTextOf(tree.read(file, limits.maxTextFileBytes))
                                 .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        std::optional<JoplinItem> item = joplinItemOf(text);
        if (!item)
            continue;
        const QString id = item->values.value(QStringLiteral("id"));
        switch (item->type) {
        case 1:
            notes.push_back(std::move(*item));
            break;
        case 2:
            folders.insert(id, std::move(*item));
            break;
        case 4:
            resources.insert(id, std::move(*item));
            break;
        case 5:
            tags.insert(id, item->title);
            break;
        case 6: {
            const QString note = item->values.value(QStringLiteral("note_id"));
            if (!firstTagOf.contains(note))
                firstTagOf.insert(note, item->values.value(QStringLiteral("tag_id")));
            break;
        }
        default:
            break;
        }
    }
    // A notebook's name with its parents': "Parent / Child".
    const auto folderPath = [&](QString id) {
        QStringList names;
        for (int steps = 0; !id.isEmpty() && folders.contains(id) && steps < 64; ++steps) {
            names.prepend(folders.value(id).title.trimmed());
            id = folders.value(id).values.value(QStringLiteral("parent_id"));
        }
        return names.join(QStringLiteral(" / "));
    };
    // A resource's file: resources/<id>.<extension>, or any resources/<id>.*.
    QHash<QString, QString> resourceFiles;
    for (const QString &file : tree.files()) {
        if (!file.startsWith(QLatin1String("resources/")) || file.count(QLatin1Char('/')) != 1)
            continue;
        QString name = SourceTree::fileNameOf(file);
        const qsizetype dot = name.indexOf(QLatin1Char('.'));
        resourceFiles.insert(dot < 0 ? name : name.left(dot), file);
    }
    static const QRegularExpression link(QStringLiteral("(!?)\\[([^\\]\\n]*)\\]\\(:/([0-9a-fA-F]{32})\\)"));
    std::vector<std::pair<ForeignNote, std::vector<ForeignAttachment>>> read;
    for (JoplinItem &item : notes) {
        ++result.items;
        if (item.values.value(QStringLiteral("encryption_applied")) == QLatin1String("1")) {
            result.skip(QStringLiteral("encrypted notes"));
            continue;
        }
        ForeignNote note;
        QString body = item.body;
        std::vector<ForeignAttachment> attachments;
        // Its pictures and sounds, taken out of the text; other files stay as their names.
        QString kept;
        qsizetype from = 0;
        QRegularExpressionMatchIterator found = link.globalMatch(body);
        while (found.hasNext()) {
            const QRegularExpressionMatch match = found.next();
            kept += body.mid(from, match.capturedStart(0) - from);
            from = match.capturedEnd(0);
            const QString id = match.captured(3).toLower();
            const JoplinItem resource = resources.value(id);
            const QString file = resourceFiles.value(id);
            const FileKind kind
                = file.isEmpty() ? FileKind::Other : kindOf(file, resource.values.value(QStringLiteral("mime")));
            if (file.isEmpty()) {
                result.skip(QStringLiteral("missing files"));
                kept += match.captured(2);
            } else if (kind == FileKind::Other) {
                result.skip(QStringLiteral("files"));
                kept += match.captured(2).isEmpty() ? resource.title : match.captured(2);
            } else {
                attachments.push_back(ForeignAttachment{file, kind == FileKind::Image, std::nullopt, {}});
            }
        }
        kept += body.mid(from);
        // The lines the files were on go with them.
        static const QRegularExpression blankRun(QStringLiteral("\n{3,}"));
        body = kept.replace(blankRun, QStringLiteral("\n\n")).trimmed();
        QString title = item.title.trimmed();
        if (item.values.value(QStringLiteral("is_todo")) == QLatin1String("1")) {
            const QString done = item.values.value(QStringLiteral("todo_completed"));
            title = (done.isEmpty() || done == QLatin1String("0") ? QStringLiteral("- [ ] ") : QStringLiteral("- [x] "))
                + title;
        }
        note.text = body.isEmpty()                      ? title
            : title.isEmpty() || body.startsWith(title) ? body
                                                        : title + QLatin1Char('\n') + body;
        for (const char *key : {"user_created_time", "created_time"}) {
            if (note.createdAtSeconds == 0)
                if (const auto time = timeFromIso(item.values.value(QString::fromLatin1(key))))
                    note.createdAtSeconds = *time;
        }
        note.stack = folderPath(item.values.value(QStringLiteral("parent_id")));
        if (note.stack.isEmpty())
            note.stack = tags.value(firstTagOf.value(item.values.value(QStringLiteral("id"))));
        if (note.text.isEmpty() && attachments.empty()) {
            result.skip(QStringLiteral("empty notes"));
            continue;
        }
        if (!attachments.empty())
            note.attachment = attachments.front();
        read.emplace_back(std::move(note), std::move(attachments));
    }
    if (result.items == 0)
        failForeign(QCoreApplication::translate("Backup", "The folder holds no Joplin notes."));
    std::stable_sort(read.begin(), read.end(),
        [](const auto &a, const auto &b) { return a.first.createdAtSeconds < b.first.createdAtSeconds; });
    for (auto &[note, attachments] : read)
        addWithFileReplies(result, std::move(note), attachments, limits);
    return result;
}

// The first bytes of a JSON file, enough to know what wrote it however large it is.
QByteArray headOf(const SourceTree &tree, const QString &file, const ForeignLimits &limits)
{
    const std::unique_ptr<ByteStream> start = tree.stream(file, limits.maxStreamedJsonBytes);
    QByteArray head(4096, Qt::Uninitialized);
    qint64 got = 0;
    for (qint64 part = 1; got < head.size() && part > 0; got += part)
        part = start->read(head.data() + got, head.size() - got);
    head.truncate(got);
    return head;
}

ForeignExport readForeignExport(const SourceTree &tree, const ForeignLimits &limits)
{
    const QStringList &files = tree.files();
    // A file that is an export on its own is read alone, whatever lies beside it.
    if (const QString &picked = tree.picked(); !picked.isEmpty() && tree.contains(picked)) {
        const QByteArray head = headOf(tree, picked, limits);
        if (picked.endsWith(QLatin1String(".enex"), Qt::CaseInsensitive) || looksLikeEnex(head))
            return readEnexExport(tree, {picked}, limits);
        if (head.contains("\"items\"") && (head.contains("\"content_type\"") || head.contains("\"keyParams\"")))
            return readStandardNotesBackup(tree, picked, limits);
        if (head.contains("\"activeNotes\""))
            return readSimplenoteExport(tree, picked, limits);
    }
    // Telegram: result.json at the top, or in the one folder the archive was made of.
    for (const QString &file : files) {
        if (SourceTree::fileNameOf(file) != QLatin1String("result.json") || file.count(QLatin1Char('/')) > 1)
            continue;
        // The start of the file is enough to know it, however large it is.
        const std::unique_ptr<ByteStream> start = tree.stream(file, limits.maxStreamedJsonBytes);
        QByteArray head(4096, Qt::Uninitialized);
        qint64 got = 0;
        for (qint64 part = 1; got < head.size() && part > 0; got += part)
            part = start->read(head.data() + got, head.size() - got);
        head.truncate(got);
        if (head.contains("\"messages\"") || head.contains("\"chats\"") || head.contains("\"about\""))
            return readTelegramExport(tree, file, limits);
    }
    for (const QString &file : files) {
        if (SourceTree::fileNameOf(file) == QLatin1String("manifest.json") && file.count(QLatin1Char('/')) <= 1) {
            // The start of the file is enough to know it, however large it is.
            const std::unique_ptr<ByteStream> start = tree.stream(file, limits.maxStreamedJsonBytes);
            QByteArray head(4096, Qt::Uninitialized);
            qint64 got = 0;
            for (qint64 part = 1; got < head.size() && part > 0; got += part)
                part = start->read(head.data() + got, head.size() - got);
            head.truncate(got);
            if (head.contains("memos-export") || head.contains("memos-archive"))
                return readMemosExport(tree, limits);
        }
    }
    // Evernote: its .enex files, each a notebook.
    QStringList enex;
    for (const QString &file : files) {
        if (file.endsWith(QLatin1String(".enex"), Qt::CaseInsensitive) && file.count(QLatin1Char('/')) <= 1
            && looksLikeEnex(headOf(tree, file, limits)))
            enex.append(file);
    }
    if (!enex.isEmpty())
        return readEnexExport(tree, enex, limits);
    // Joplin's RAW folder, or its JEX (a tar of one): items whose last line says their type.
    for (const QString &file : files) {
        if (file.contains(QLatin1Char('/')) || !file.endsWith(QLatin1String(".md"))
            || tree.size(file) > limits.maxTextFileBytes)
            continue;
        static const QRegularExpression typeLine(QStringLiteral("\\ntype_: \\d+\\s*$"));
        if (typeLine.match(QString::fromUtf8(tree.read(file, limits.maxTextFileBytes))).hasMatch())
            return readJoplinExport(tree, limits);
        break;
    }
    // Simplenote: source/notes.json, in the export's ZIP or its folder.
    for (const QString &file : files) {
        if (SourceTree::fileNameOf(file) == QLatin1String("notes.json") && file.count(QLatin1Char('/')) <= 2
            && headOf(tree, file, limits).contains("\"activeNotes\""))
            return readSimplenoteExport(tree, file, limits);
    }
    // Standard Notes: one JSON file of "items", named as the app names its
    // backups or not at all.
    for (const QString &file : files) {
        if (file.count(QLatin1Char('/')) > 1
            || !(file.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive)
                || file.endsWith(QLatin1String(".json"), Qt::CaseInsensitive)))
            continue;
        const QByteArray head = headOf(tree, file, limits);
        if (head.contains("\"items\"") && (head.contains("\"content_type\"") || head.contains("\"keyParams\"")))
            return readStandardNotesBackup(tree, file, limits);
    }
    // Keep: the folder of note JSONs, named "Keep" in English Takeouts and
    // otherwise in some languages; found by what its files hold.
    QSet<QString> looked;
    for (const QString &file : files) {
        if (!file.endsWith(QLatin1String(".json")))
            continue;
        const QString folder = SourceTree::folderOf(file);
        if (looked.contains(folder))
            continue;
        looked.insert(folder);
        if (tree.size(file) > limits.maxJsonBytes)
            continue;
        const QByteArray head = tree.read(file, limits.maxJsonBytes).left(8192);
        if (head.contains("\"createdTimestampUsec\"") || head.contains("\"userEditedTimestampUsec\""))
            return readKeepExport(tree, folder, limits);
    }
    const bool markdown = std::any_of(files.cbegin(), files.cend(),
        [](const QString &file) { return file.endsWith(QLatin1String(".md"), Qt::CaseInsensitive); });
    if (markdown)
        return readMarkdownFolder(tree, limits);
    // Quillery's own backup, picked here instead of under Import Data.
    if (tree.contains(QStringLiteral("manifest.json")) && tree.contains(QStringLiteral("notes.json"))
        && tree.contains(QStringLiteral("stacks.json")))
        failForeign(
            QCoreApplication::translate("Backup", "This is a Quillery backup: bring it back with Import Data."));
    failForeign(QCoreApplication::translate("Backup",
        "This is no export Quillery can read: choose a Telegram export's result.json, a Memos or "
        "Google Takeout archive, an Evernote export (.enex), a Joplin export (JEX or RAW), a Simplenote "
        "export, a decrypted Standard Notes backup, or a note of a folder of Markdown files."));
}

namespace markdown_format {

QString timeText(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc()).toString(Qt::ISODate);
}

std::optional<qint64> parseTime(const QString &text)
{
    const QString trimmed = unquoted(text);
    if (trimmed.isEmpty())
        return std::nullopt;
    bool number = false;
    const qint64 value = trimmed.toLongLong(&number);
    if (number)
        return value > 100000000000LL ? value / 1000 : value;
    if (const auto iso = timeFromIso(trimmed))
        return iso;
    for (const char *format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
        const QDateTime time = QDateTime::fromString(trimmed, QString::fromLatin1(format));
        if (time.isValid())
            return time.toSecsSinceEpoch();
    }
    return std::nullopt;
}

QString quoted(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\') + QString(c);
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else
            out += c;
    }
    return out + QLatin1Char('"');
}

} // namespace markdown_format

} // namespace quillery
