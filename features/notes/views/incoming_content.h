// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/local/note_attachment_type.h"
#include "platform/app_export.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace quillery {

// The largest photo or sound a paste or a drop attaches, as the imports
// allow (the notices name it as 200 MB): past it, a copy would hold the
// composer for seconds.
inline constexpr qint64 maxIncomingBytes = 200LL * 1000 * 1000;

// Whether a file can be a note's attachment: a picture by what it holds
// (whatever its name says), or a sound by its content and name.
APP_EXPORT std::optional<NoteAttachmentType> attachableKind(const QString &path);

// The files a paste or a drop brings, sorted: a note holds one attachment,
// so the first photo or sound is taken, and the rest is named for a notice.
struct APP_EXPORT IncomingFiles {
    QString attach; // empty when none can be attached
    NoteAttachmentType kind = NoteAttachmentType::Image;
    QStringList alsoAttachable; // file names of photos and sounds left out
    QStringList notAttachable; // file names of other files and folders
    QStringList tooLarge;

    // Only local files count; `urls` of other schemes are left to the caller.
    static IncomingFiles sort(const QList<QUrl> &urls);
    // What to tell the user once `attach` is taken (or when nothing is): empty when all went in.
    QString notice() const;
};

// A picture from the clipboard as the bytes of a file: PNG, which keeps
// screenshots' text sharp and stays small for flat colours; a photograph
// (a PNG past pngLimit) as JPEG, a fraction of the size at no visible loss.
struct APP_EXPORT EncodedPicture {
    static constexpr qsizetype pngLimit = 4 * 1024 * 1024;
    QByteArray bytes;
    QString extension;

    static EncodedPicture of(const QImage &image);
};

} // namespace quillery
