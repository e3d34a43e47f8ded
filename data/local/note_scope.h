// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/local/note.h"
#include "platform/app_export.h"

#include <QtGlobal>

#include <compare>

namespace quillery {

// Which notes a list shows, and in which order: the timeline (every note) and
// a stack, newest first; a note's replies, oldest first.
struct APP_EXPORT NoteScope {
    enum class Kind { Timeline, Stack, Replies };

    Kind kind = Kind::Timeline;
    // The stack, or the note whose replies these are.
    qint64 id = 0;

    static NoteScope timeline() { return {}; }
    static NoteScope stack(qint64 stackId) { return {Kind::Stack, stackId}; }
    static NoteScope replies(qint64 noteId) { return {Kind::Replies, noteId}; }

    bool newestFirst() const { return kind != Kind::Replies; }
    bool contains(const Note &note) const;

    bool operator==(const NoteScope &other) const = default;
};

// A note's place in every list's order: its creation time, then its id, so
// that notes of the same second keep the order they were written in.
struct APP_EXPORT NoteKey {
    qint64 createdAtMs = 0;
    qint64 id = 0;

    static NoteKey of(const Note &note) { return {note.createdAtMs, note.id}; }
    auto operator<=>(const NoteKey &other) const = default;
};

// Where a window of a list starts: at one end, next to a row the list holds
// already (by its key), or at a position counted from the start.
struct APP_EXPORT ListWindow {
    enum class From { Start, End, After, Before, Offset, OffsetFromEnd };

    From from = From::Start;
    NoteKey key;
    qint64 offset = 0;
    int count = 100;

    static ListWindow start(int count) { return {From::Start, {}, 0, count}; }
    static ListWindow end(int count) { return {From::End, {}, 0, count}; }
    static ListWindow after(NoteKey key, int count) { return {From::After, key, 0, count}; }
    static ListWindow before(NoteKey key, int count) { return {From::Before, key, 0, count}; }
    static ListWindow at(qint64 offset, int count) { return {From::Offset, {}, offset, count}; }
    // The rows from `first` in a list of `total`, counted from whichever end
    // is nearer: a position is found by stepping over the rows before it.
    static ListWindow at(qint64 first, int count, qint64 total)
    {
        const qint64 fromEnd = total - first - count;
        if (fromEnd < first && fromEnd >= 0)
            return {From::OffsetFromEnd, {}, fromEnd, count};
        return at(first, count);
    }
};

} // namespace quillery
