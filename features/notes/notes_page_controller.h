// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/local/app_database.h"
#include "data/local/live_query.h"
#include "data/local/note.h"
#include "data/local/note_listing.h"
#include "data/local/note_stack.h"
#include "features/notes/model/note_draft.h"
#include "platform/app_export.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace quillery {

class NotesDialogs;

// The state behind the notes page: which view is shown (the timeline or one
// stack), its notes and all stacks, both kept fresh by live queries, and the
// note operations that take more than one step.
class APP_EXPORT NotesPageController : public QObject {
    Q_OBJECT

public:
    // `onStacksChanged` runs after every new stack list; `onNotesChanged`
    // after every new notes list, so the page can redraw when a list arrives
    // on its own (an import, or a write elsewhere).
    NotesPageController(AppDatabase *database, std::function<void()> onStacksChanged,
                        std::function<void()> onNotesChanged = {}, QObject *parent = nullptr);
    ~NotesPageController() override;

    // The shown view's notes, with the texts of the newest kListedTexts.
    const QList<Note> &notes() const { return m_notes.notes; }
    const NoteListing &listing() const { return m_notes; }
    // More than a tall window shows, so the first screen never waits for a text.
    static constexpr qsizetype kListedTexts = 100;
    const QList<NoteStack> &stacks() const { return m_stacks; }
    std::optional<qint64> currentStackId() const { return m_currentStackId; }
    // Whether notes() is the shown view's list yet: after a switch, the last
    // view's list stays until the new view's first list arrives.
    bool notesOfCurrentView() const { return m_notesOfCurrentView; }

    QCoro::Task<> initialize();
    QCoro::Task<> addNote(NoteDraft draft);
    QCoro::Task<> deleteNote(NotesDialogs *dialogs, Note note);
    QCoro::Task<> editNote(NotesDialogs *dialogs, Note note);
    QCoro::Task<> switchToTimeline();
    QCoro::Task<> switchToStack(qint64 stackId);
    void dispose();

Q_SIGNALS:
    // A run of the notes live query finished: with a list, or failed.
    void notesRunFinished(bool failed);

private:
    QCoro::Task<> loadCurrentNotes();
    QCoro::Task<> awaitFreshNotes();
    void updateNotesStream(std::optional<quint64> heldAsOf = std::nullopt);
    void setNotes(NoteListing notes);

    QPointer<AppDatabase> m_database;
    std::function<void()> m_onStacksChanged;
    std::function<void()> m_onNotesChanged;
    NoteListing m_notes;
    // The store's writesIssued() when m_notes was read.
    quint64 m_notesAsOf = 0;
    QList<NoteStack> m_stacks;
    std::unique_ptr<LiveQuery<NoteListing>> m_notesSubscription;
    std::unique_ptr<LiveQuery<QList<NoteStack>>> m_stacksSubscription;
    std::optional<qint64> m_currentStackId;
    bool m_notesOfCurrentView = false;
    bool m_disposed = false;
};

} // namespace quillery
