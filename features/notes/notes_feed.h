// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/local/app_database.h"
#include "data/local/live_query.h"
#include "data/local/note.h"
#include "data/local/note_listing.h"
#include "data/local/note_stack.h"
#include "platform/app_export.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

namespace quillery {

// The data behind the notes page: which view is shown (the timeline or one
// stack), its notes and all stacks, both kept fresh by live queries. It
// knows nothing of the page: the page listens to its signals.
class APP_EXPORT NotesFeed : public QObject {
    Q_OBJECT

public:
    explicit NotesFeed(AppDatabase *database, QObject *parent = nullptr);
    ~NotesFeed() override;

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

    // Reads the shown view's notes and the stacks, then follows both.
    QCoro::Task<> initialize();
    // Another view: its first list follows (notesChanged), the last view's
    // list stays until then.
    void showTimeline();
    void showStack(qint64 stackId);
    // Returns once the shown list holds every write issued so far (or the
    // run that would have failed), so that an action that wrote ends with
    // its result on screen.
    QCoro::Task<> awaitFreshNotes();
    void dispose();

Q_SIGNALS:
    // A new notes list, or a new stack list: after a write here or elsewhere
    // (an import, another screen).
    void notesChanged();
    void stacksChanged();

private:
    QCoro::Task<> loadCurrentNotes();
    void updateNotesStream(std::optional<quint64> heldAsOf = std::nullopt);
    void setNotes(NoteListing notes);

    QPointer<AppDatabase> m_database;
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
