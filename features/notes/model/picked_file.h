// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_error.h"
#include "platform/app_export.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quillery {

// A file the user picked: a file on disk, or image bytes held in memory (the
// backup import hands those over with an empty path).
struct APP_EXPORT PickedFile {
    QString path;
    std::optional<QByteArray> bytes;
    // The file is the app's own scratch copy (a backup's extracted picture):
    // it is moved into place instead of copied, and is gone afterwards.
    bool owned = false;

    static PickedFile onDisk(QString path) { return PickedFile{std::move(path), std::nullopt}; }
    static PickedFile inMemory(QByteArray bytes) { return PickedFile{QString(), std::move(bytes)}; }
    static PickedFile takeOver(QString path) { return PickedFile{std::move(path), std::nullopt, true}; }
};

} // namespace quillery
