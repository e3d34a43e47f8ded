// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/local/listed_note.h"
#include "platform/app_export.h"

#include <QHash>
#include <QList>
#include <QMetaType>

#include <optional>

namespace quillery {

// What one write changed, as the store's change log recorded it (replies
// deleted with their note and notes leaving a deleted stack included), with
// the changed notes as a list shows them when there were few.
struct APP_EXPORT StoreChanges {
    // More changed notes than this, and their rows are left out: whoever
    // shows notes reads again what it shows.
    static constexpr int rowLimit = 500;

    enum class Op { Inserted, Updated, Deleted };
    // What places a note in the lists: its creation time, stack and the note
    // it answers.
    struct Place {
        qint64 createdAtMs = 0;
        std::optional<qint64> stackId;
        std::optional<qint64> replyToId;
        bool operator==(const Place &other) const = default;
    };
    struct NoteChange {
        qint64 id = 0;
        Op op = Op::Updated;
        // Where the note is now, or was when it was deleted.
        Place place;
        // Where it was before the write; none for a note the write made.
        std::optional<Place> before;
        bool operator==(const NoteChange &other) const = default;
    };

    QList<NoteChange> notes;
    bool stacksChanged = false;
    // The inserted and updated notes, when rowsComplete.
    QHash<qint64, ListedNote> rows;
    bool rowsComplete = true;

    bool isEmpty() const { return notes.isEmpty() && !stacksChanged; }
};

} // namespace quillery

Q_DECLARE_METATYPE(quillery::StoreChanges)
