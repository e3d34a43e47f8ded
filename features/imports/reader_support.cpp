// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/imports/reader_support.h"

#include "features/backup/backup_error.h"
#include "features/backup/byte_stream.h"
#include "features/imports/source_tree.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QDateTime>
#include <QLocale>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillery::reading {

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

QString markdownLink(const QString &shown, const QString &href)
{
    static const QRegularExpression needsBrackets(QStringLiteral("[\\s()<>]"));
    const QString words = QString(shown).replace(QLatin1Char(']'), QStringLiteral("\\]"));
    const QString address = href.contains(needsBrackets) ? QLatin1Char('<') + href + QLatin1Char('>') : href;
    return QLatin1Char('[') + words + QStringLiteral("](") + address + QLatin1Char(')');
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

FileKind kindOf(const QString &name, const QString &mimeType)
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

} // namespace quillery::reading
