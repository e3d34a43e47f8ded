// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"
#include "platform/directories.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace quillery {

class AppDatabase;

// Notes taken from outside the window (`quillery --capture "text"`, or the
// text on standard input): stored in the timeline as the composer stores a
// typed note, trimmed and within the composer's length.
namespace capture {

// Why the text cannot be a note (empty, too long); nothing when it can.
APP_EXPORT std::optional<QString> refusal(const QString &text);

// Stores the note; yields its id. Fails with the store's error, or an
// AppError when refusal() has a reason.
APP_EXPORT QCoro::Task<qint64> store(AppDatabase &database, QString text);

// With no Quillery running: opens the notes file in the data folder the
// directories name, stores the note and closes it again. Yields the
// message of the failure, or nothing once the note is stored.
APP_EXPORT std::optional<QString> storeWithoutWindow(std::shared_ptr<Directories> directories, const QString &text);

} // namespace capture

} // namespace quillery
