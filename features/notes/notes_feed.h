// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/local/app_database.h"
#include "data/local/live_query.h"
#include "data/local/note_stack.h"
#include "features/notes/views/note_list_model.h"
#include "platform/app_export.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

namespace quillery {

// The data behind the notes page: which view is shown (the timeline or one
// stack), its notes (a list model that reads by window and follows the
// store's changes) and all stacks, kept fresh by a live query. It knows
// nothing of the page: the page listens to its signals and the model's.
class APP_EXPORT NotesFeed : public QObject {
    Q_OBJECT

public:
    NotesFeed(AppDatabase *database, NoteListModel *notes, QObject *parent = nullptr);
    ~NotesFeed() override;

    NoteListModel *notes() const { return m_notes; }
    const QList<NoteStack> &stacks() const { return m_stacks; }
    std::optional<qint64> currentStackId() const { return m_currentStackId; }

    // Reads the stacks and the shown view's first window, then follows both.
    QCoro::Task<> initialize();
    // Another view: once its first window is read, the notes are its notes;
    // until then they stay the last view's. Returns once they are.
    QCoro::Task<> showTimeline();
    QCoro::Task<> showStack(qint64 stackId);
    // Returns once the notes show every write made so far, so that an action
    // that wrote ends with its result on screen.
    QCoro::Task<> awaitFreshNotes();
    void dispose();

Q_SIGNALS:
    // A new stack list: after a write here or elsewhere (an import, another screen).
    void stacksChanged();

private:
    QCoro::Task<> showCurrent();

    QPointer<AppDatabase> m_database;
    QPointer<NoteListModel> m_notes;
    QList<NoteStack> m_stacks;
    std::unique_ptr<LiveQuery<QList<NoteStack>>> m_stacksSubscription;
    std::optional<qint64> m_currentStackId;
    bool m_disposed = false;
};

} // namespace quillery
