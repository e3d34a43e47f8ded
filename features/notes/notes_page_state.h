// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chrome/action_runner.h"
#include "chrome/app_services.h"
#include "data/local/app_database.h"
#include "features/notes/dialogs/notes_dialog_presenter.h"
#include "features/notes/model/note_operations.h"
#include "features/notes/notes_feed.h"
#include "features/notes/search/search_result.h"
#include "features/notes/store_problem.h"
#include "features/notes/views/draft_receiver.h"
#include "features/notes/views/note_actions.h"
#include "features/notes/views/note_input_controller.h"
#include "features/notes/views/note_list_model.h"
#include "features/notes/views/stack_list_model.h"
#include "platform/app_export.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace quillery {

// The notes page's state and actions. NotesPage.qml creates it, binds to it
// and forwards input. Its data comes from a NotesFeed, whose signals redraw
// the page. The page's dialogs open through its presenter, which the page's
// NotesDialogLayer draws; the pages it opens (a thread, search, settings,
// the replayed tour) go through the Navigator.
class APP_EXPORT NotesPageState : public DraftReceiver {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quillery::AppDatabase *database READ database WRITE setDatabase NOTIFY databaseChanged)
    // The platform services, the toasts and the navigator of this run.
    Q_PROPERTY(quillery::AppServices *services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)
    Q_PROPERTY(bool sidebarVisible READ sidebarVisible WRITE setSidebarVisible NOTIFY sidebarVisibleChanged)
    Q_PROPERTY(bool notesVisible READ notesVisible NOTIFY notesVisibleChanged)
    Q_PROPERTY(quillery::NoteListModel *notes READ notes CONSTANT)
    Q_PROPERTY(quillery::NoteActions *noteActions READ noteActions CONSTANT)
    Q_PROPERTY(quillery::NoteInputController *composer READ composer CONSTANT)
    Q_PROPERTY(quillery::StackListModel *stacks READ stacks CONSTANT)
    Q_PROPERTY(quillery::NotesDialogPresenter *dialogs READ dialogs CONSTANT)
    Q_PROPERTY(bool isTimeline READ isTimeline NOTIFY viewChanged)
    Q_PROPERTY(bool timelineSelected READ timelineSelected NOTIFY timelineSelectedChanged)
    Q_PROPERTY(bool hasNotes READ hasNotes NOTIFY hasNotesChanged)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY viewChanged)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY viewChanged)
    Q_PROPERTY(bool hasStoreProblem READ hasStoreProblem NOTIFY storeProblemChanged)
    Q_PROPERTY(QString problemTitle READ problemTitle NOTIFY storeProblemChanged)
    Q_PROPERTY(QString problemAdvice READ problemAdvice NOTIFY storeProblemChanged)
    Q_PROPERTY(QString problemPath READ problemPath NOTIFY storeProblemChanged)
    Q_PROPERTY(bool problemCanRetry READ problemCanRetry NOTIFY storeProblemChanged)

public:
    static constexpr int fadeMs = 200;

    explicit NotesPageState(QObject *parent = nullptr);
    ~NotesPageState() override;

    AppDatabase *database() const { return m_database; }
    void setDatabase(AppDatabase *database);
    AppServices *services() const { return m_services; }
    void setServices(AppServices *services);
    bool loaded() const { return m_loaded; }
    bool sidebarVisible() const { return m_sidebarVisible; }
    void setSidebarVisible(bool visible);
    bool notesVisible() const { return m_notesVisible; }
    NoteListModel *notes() const { return m_notes; }
    // What the bubbles' actions do, by note id.
    NoteActions *noteActions() const { return m_noteActions; }
    NoteInputController *composer() const { return m_composer; }
    StackListModel *stacks() const { return m_stacks; }
    NotesDialogPresenter *dialogs() const { return m_dialogs; }
    // The view whose notes are shown; during a switch it changes once the old notes have faded out.
    bool isTimeline() const;
    // The sidebar's choice, which changes at once with the click: the
    // timeline row and the stack rows never show two choices, or none.
    bool timelineSelected() const { return !m_stacks->selectedStackId(); }
    bool hasNotes() const { return m_notes->rowCount() > 0; }
    QString emptyTitle() const;
    QString emptyMessage() const;
    NotesFeed *feed() const { return m_feed.get(); }
    // The store cannot be used at all: the page shows why instead of the notes.
    bool hasStoreProblem() const { return m_problem.has_value(); }
    const std::optional<StoreProblem> &storeProblem() const { return m_problem; }
    QString problemTitle() const { return m_problem ? m_problem->title : QString(); }
    QString problemAdvice() const { return m_problem ? m_problem->advice : QString(); }
    QString problemPath() const { return m_problem ? m_problem->path : QString(); }
    bool problemCanRetry() const { return m_problem && m_problem->canRetry; }

    Q_INVOKABLE void toggleSidebar() { setSidebarVisible(!m_sidebarVisible); }
    Q_INVOKABLE void switchToTimeline();
    Q_INVOKABLE void switchToStack(qint64 stackId);
    // The notes of the shown list, by id; an id the list does not hold does nothing.
    Q_INVOKABLE void deleteNote(qint64 noteId);
    Q_INVOKABLE void editNote(qint64 noteId);
    // A task item's box ticked in a bubble.
    void toggleTask(qint64 noteId, int task);
    Q_INVOKABLE void moveNote(qint64 noteId);
    Q_INVOKABLE void replyToNote(qint64 noteId) { viewThread(noteId); }
    Q_INVOKABLE void viewThread(qint64 noteId);
    Q_INVOKABLE void promptCreateStack();
    Q_INVOKABLE void promptRenameStack(qint64 stackId);
    Q_INVOKABLE void confirmDeleteStack(qint64 stackId);
    Q_INVOKABLE void openSearch();
    Q_INVOKABLE void openSettings();
    Q_INVOKABLE void showOnboardingReplay();
    // Loads the page again after a store problem that may have passed.
    Q_INVOKABLE void retryStore();

    QCoro::Task<bool> storeDraft(NoteDraft draft) override;

    // Whether an action started here is still running.
    bool isBusy() const { return m_actions->isBusy(); }

Q_SIGNALS:
    void databaseChanged();
    void servicesChanged();
    void loadedChanged();
    void sidebarVisibleChanged();
    void notesVisibleChanged();
    void viewChanged();
    void timelineSelectedChanged();
    void hasNotesChanged();
    // The search page is being opened.
    void searchRequested();
    void settingsRequested();
    void storeProblemChanged();

private:
    QCoro::Task<> start();
    // Runs an action of the page; its failure becomes a toast.
    void run(QCoro::Task<> action);
    // The note flows over this run's store and attachments folder; fails
    // when the platform names no folder for them.
    NoteOperations operations() const;
    QCoro::Task<> switchView(std::optional<qint64> stackId);
    QCoro::Task<std::optional<qint64>> createStackFlow();
    QCoro::Task<> createStackAction();
    QCoro::Task<> renameStackFlow(NoteStack stack);
    QCoro::Task<> deleteStackFlow(NoteStack stack);
    QCoro::Task<> addFlow(NoteDraft draft);
    QCoro::Task<> deleteFlow(Note note);
    QCoro::Task<> editFlow(Note note);
    QCoro::Task<> moveNoteFlow(Note note);
    QCoro::Task<> threadFlow(qint64 noteId);
    QCoro::Task<> settingsFlow();
    QCoro::Task<> searchFlow();
    // Goes where a chosen search hit leads: its stack, or the thread of its
    // note, or of the note a reply answers. A hit whose row has gone since does nothing.
    QCoro::Task<> searchResultFlow(SearchResult result);
    QCoro::Task<> replayFlow();
    std::optional<NoteStack> stackById(qint64 stackId) const;
    // The feed's new stack list reaches the sidebar and the notes' chips.
    void refreshStacks();
    void notify(const QString &text);
    void setStoreProblem(std::optional<StoreProblem> problem);

    QPointer<AppDatabase> m_database;
    QPointer<AppServices> m_services;
    std::unique_ptr<NotesFeed> m_feed;
    NoteListModel *m_notes;
    NoteActions *m_noteActions;
    NoteInputController *m_composer;
    StackListModel *m_stacks;
    NotesDialogPresenter *m_dialogs;
    ActionRunner *m_actions;
    bool m_loaded = false;
    bool m_sidebarVisible = true;
    bool m_notesVisible = false;
    // Where a switch to another view is: the old rows stay while they fade
    // out, then the new view's first list is taken whole.
    enum class ViewSwitch { None, FadingOut, AwaitingList };
    ViewSwitch m_viewSwitch = ViewSwitch::None;
    // A later switch makes an earlier one give up.
    quint64 m_switches = 0;
    std::optional<StoreProblem> m_problem;
};

} // namespace quillery
