// SPDX-License-Identifier: GPL-3.0-or-later
// Telegram Desktop's machine-readable JSON export, read as a stream.
#include "features/imports/foreign_export.h"

#include "features/backup/byte_stream.h"
#include "features/imports/reader_support.h"
#include "features/imports/source_tree.h"

#include <QCoreApplication>
#include <QDateTime>

#include <istream>
#include <memory>
#include <streambuf>

namespace quillery {

using namespace reading;

namespace {

// `shown` between Markdown's marks, its spaces outside them: "**bold** "
// is strong, "**bold **" would not be.
QString marked(const QString &shown, const QString &mark)
{
    const QString inner = shown.trimmed();
    if (inner.isEmpty())
        return shown;
    const qsizetype start = shown.indexOf(inner);
    return shown.left(start) + mark + inner + mark + shown.mid(start + inner.size());
}

// A message's text with its formatting as Markdown, which the bubbles draw.
QString telegramText(const Json &text)
{
    if (text.is_string())
        return QString::fromStdString(text.get<std::string>());
    QString flat;
    if (text.is_array()) {
        for (const Json &part : text) {
            if (part.is_string()) {
                flat += QString::fromStdString(part.get<std::string>());
                continue;
            }
            if (!part.is_object())
                continue;
            const QString shown = stringOf(part, "text");
            const QString type = stringOf(part, "type");
            const QString href = stringOf(part, "href");
            if (type == QLatin1String("text_link") && !href.isEmpty() && href != shown) {
                // A link behind other words keeps where it pointed.
                flat += shown.isEmpty() ? href : markdownLink(shown, href);
            } else if (type == QLatin1String("bold")) {
                flat += marked(shown, QStringLiteral("**"));
            } else if (type == QLatin1String("italic")) {
                flat += marked(shown, QStringLiteral("_"));
            } else if (type == QLatin1String("strikethrough")) {
                flat += marked(shown, QStringLiteral("~~"));
            } else if (type == QLatin1String("code")) {
                flat += marked(shown, shown.contains(QLatin1Char('`')) ? QStringLiteral("``") : QStringLiteral("`"));
            } else if (type == QLatin1String("pre")) {
                // A block of its own, on its own lines.
                if (!flat.isEmpty() && !flat.endsWith(QLatin1Char('\n')))
                    flat += QLatin1Char('\n');
                flat += QStringLiteral("```\n") + shown + QStringLiteral("\n```\n");
            } else {
                flat += shown;
            }
        }
    }
    return flat;
}

// The export writes a note in place of a file it left out, in brackets:
// not chosen for download, over the size limit chosen, or not to be had.
// Each is counted as its own kind, never as a file that went missing.
std::optional<SkipKind> leftOutKind(const QString &file, bool photo)
{
    if (file.startsWith(QLatin1String("(File not included")))
        return photo ? SkipKind::PhotosNotIncluded : SkipKind::VoiceMessagesNotIncluded;
    if (file.startsWith(QLatin1String("(File exceeds maximum size")))
        return photo ? SkipKind::PhotosTooLarge : SkipKind::VoiceMessagesTooLarge;
    if (file.startsWith(QLatin1String("(File unavailable")))
        return photo ? SkipKind::PhotosNotAvailable : SkipKind::VoiceMessagesNotAvailable;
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

SkipKind telegramMediaKind(const QString &mediaType)
{
    if (mediaType == QLatin1String("video_file") || mediaType == QLatin1String("video_message")
        || mediaType == QLatin1String("animation"))
        return SkipKind::Videos;
    if (mediaType == QLatin1String("sticker"))
        return SkipKind::Stickers;
    if (mediaType == QLatin1String("audio_file"))
        return SkipKind::AudioFiles;
    return SkipKind::Files;
}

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
        result.skip(SkipKind::DamagedMessages);
        return;
    }
    const QString type = stringOf(message, "type");
    if (!type.isEmpty() && type != QLatin1String("message")) {
        result.skip(SkipKind::ServiceMessages);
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
            if (leftOutKind(file, true))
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
        if (const auto leftOut = leftOutKind(written, true)) {
            result.skip(*leftOut);
            mediaSkipped = true;
        } else if (!path || !tree.contains(*path)) {
            result.skip(SkipKind::MissingFiles);
            mediaSkipped = true;
        } else {
            note.attachment = ForeignAttachment{*path, true, std::nullopt, {}};
        }
    } else if (message.contains("file") || message.contains("media_type")) {
        const auto path = SourceTree::resolve(resultFile, file);
        if (mediaType != QLatin1String("voice_message")) {
            result.skip(telegramMediaKind(mediaType));
            mediaSkipped = true;
        } else if (const auto leftOut = leftOutKind(file, false)) {
            result.skip(*leftOut);
            mediaSkipped = true;
        } else if (!path || !tree.contains(*path)) {
            result.skip(SkipKind::MissingFiles);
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
        result.skip(SkipKind::OtherMessages);
        return;
    }
    if (note.text.isEmpty() && !note.attachment) {
        if (!mediaSkipped)
            result.skip(SkipKind::EmptyMessages);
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

const ForeignReader &reading::telegramReader()
{
    // result.json at the top, or in the one folder the archive was made of;
    // its start is enough to know it, however large it is.
    static const ForeignReader reader{false,
        [](const SourceTree &tree, const QString &, const ForeignLimits &limits) -> std::optional<QStringList> {
            for (const QString &file : tree.files()) {
                if (SourceTree::fileNameOf(file) != QLatin1String("result.json") || file.count(QLatin1Char('/')) > 1)
                    continue;
                const QByteArray head = headOf(tree, file, limits);
                if (head.contains("\"messages\"") || head.contains("\"chats\"") || head.contains("\"about\""))
                    return QStringList{file};
            }
            return std::nullopt;
        },
        [](const SourceTree &tree, const QStringList &starts, const ForeignLimits &limits) {
            return readTelegramExport(tree, starts.value(0), limits);
        }};
    return reader;
}

} // namespace quillery
