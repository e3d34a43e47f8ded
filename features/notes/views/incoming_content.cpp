// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/views/incoming_content.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QLocale>
#include <QMimeDatabase>
#include <QPainter>

namespace quillery {

std::optional<NoteAttachmentType> attachableKind(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return std::nullopt;
    QImageReader reader(path);
    // By content only: a ".png" that holds text is no picture.
    reader.setDecideFormatFromContent(true);
    if (reader.canRead())
        return NoteAttachmentType::Image;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    if (type.name().startsWith(QLatin1String("audio/")) || type.inherits(QStringLiteral("audio/ogg")))
        return NoteAttachmentType::Audio;
    return std::nullopt;
}

IncomingFiles IncomingFiles::sort(const QList<QUrl> &urls)
{
    IncomingFiles files;
    for (const QUrl &url : urls) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        const QString name = QFileInfo(path).fileName();
        const std::optional<NoteAttachmentType> kind = attachableKind(path);
        if (!kind)
            files.notAttachable.append(name);
        else if (QFileInfo(path).size() > maxIncomingBytes)
            files.tooLarge.append(name);
        else if (!files.attach.isEmpty())
            files.alsoAttachable.append(name);
        else {
            files.attach = path;
            files.kind = *kind;
        }
    }
    return files;
}

QString IncomingFiles::notice() const
{
    // One sentence for one file and one for several: English has no plural
    // forms to fall back on without a translation.
    const auto sentence = [](const QStringList &names, const char *one, const char *several) {
        return QCoreApplication::translate("Notes", names.size() == 1 ? one : several)
            .arg(QLocale().createSeparatedList(names));
    };
    QStringList parts;
    if (!alsoAttachable.isEmpty())
        parts.append(
            sentence(alsoAttachable, QT_TRANSLATE_NOOP("Notes", "A note holds one attachment, so %1 was not attached."),
                QT_TRANSLATE_NOOP("Notes", "A note holds one attachment, so %1 were not attached.")));
    if (!tooLarge.isEmpty())
        parts.append(sentence(tooLarge, QT_TRANSLATE_NOOP("Notes", "%1 is larger than 200 MB and was not attached."),
            QT_TRANSLATE_NOOP("Notes", "%1 are larger than 200 MB and were not attached.")));
    if (!notAttachable.isEmpty())
        parts.append(sentence(notAttachable,
            QT_TRANSLATE_NOOP("Notes", "Only photos and sounds can be attached, so %1 was not attached."),
            QT_TRANSLATE_NOOP("Notes", "Only photos and sounds can be attached, so %1 were not attached.")));
    return parts.join(QLatin1Char(' '));
}

EncodedPicture EncodedPicture::of(const QImage &image)
{
    EncodedPicture picture{{}, QStringLiteral(".png")};
    QBuffer png(&picture.bytes);
    png.open(QIODevice::WriteOnly);
    image.save(&png, "PNG");
    if (picture.bytes.size() <= pngLimit)
        return picture;
    // JPEG has no transparency: what was see-through is drawn on white, as
    // the picture looked where it was copied.
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    {
        QPainter painter(&opaque);
        painter.drawImage(0, 0, image);
    }
    EncodedPicture jpeg{{}, QStringLiteral(".jpg")};
    QBuffer out(&jpeg.bytes);
    out.open(QIODevice::WriteOnly);
    opaque.save(&out, "JPEG", 90);
    return jpeg;
}

} // namespace quillery
