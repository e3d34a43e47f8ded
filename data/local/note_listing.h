// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/local/note.h"
#include "platform/app_export.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace quillery {

// A view's notes, newest first, as a list shows them: every note's fields,
// and the text of only the newest `withText` notes. A list of 100,000 notes
// would otherwise hold every text at once though a window shows a dozen; the
// rest are read by id when their rows come into sight.
struct APP_EXPORT NoteListing {
    QList<Note> notes;
    qsizetype withText = 0;

    bool operator==(const NoteListing &other) const = default;
};

} // namespace quillery
