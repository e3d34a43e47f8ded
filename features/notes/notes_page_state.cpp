// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/notes_page_state.h"

#include "chrome/navigator.h"
#include "data/local/database_error.h"
#include "platform/pending_answer.h"
#include "chrome/user_message.h"
#include "features/notes/model/attachment_storage.h"
#include "platform/app_error.h"
#include "platform/platform_services.h"

#include <QCoreApplication>
#include <QTimer>

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotimer.h>

namespace quillery {

NotesPageState::NotesPageState(QObject *parent)
    : DraftReceiver(parent)
    , m_notes(new NoteListModel(this))
    , m_composer(new NoteInputController(this))
    , m_stacks(new StackListModel(this))
    , m_dialogs(new NotesDialogPresenter(NotesDialogPresenter::DeleteConfirmation::Plain, this))
    , m_actions(new ActionRunner(this))
{
    m_noteActions = new NoteActions({.reply = [this](qint64 id) { replyToNote(id); },
                                        .viewThread = [this](qint64 id) { viewThread(id); },
                                        .moveToStack = [this](qint64 id) { moveNote(id); },
                                        .edit = [this](qint64 id) { editNote(id); },
                                        .remove = [this](qint64 id) { deleteNote(id); },
                                        .toggleTask = [this](qint64 id, int task) { toggleTask(id, task); }},
        this);
    connect(m_notes, &NoteListModel::countChanged, this, &NotesPageState::hasNotesChanged);
    connect(m_notes, &NoteListModel::modelReset, this, &NotesPageState::hasNotesChanged);
    connect(m_stacks, &StackListModel::selectionChanged, this, &NotesPageState::timelineSelectedChanged);
    // A store found damaged by an action takes the page over: nothing more
    // is offered that would write into it.
    m_actions->setFailureHandler([this](const std::exception &error) {
        const auto *failure = dynamic_cast<const AppError *>(&error);
        if (!failure || (failure->kind() != ErrorKind::DatabaseDamaged && failure->kind() != ErrorKind::NotADatabase))
            return false;
        setStoreProblem(StoreProblem::from(error, m_database ? m_database->filePath() : QString()));
        return true;
    });
}

NotesPageState::~NotesPageState()
{
    if (m_feed)
        m_feed->dispose();
}

void NotesPageState::setServices(AppServices *services)
{
    if (m_services == services)
        return;
    m_services = services;
    m_actions->setToasts(services ? services->toasts() : nullptr);
    Q_EMIT servicesChanged();
}

NoteOperations NotesPageState::operations() const
{
    return NoteOperations(m_database, AttachmentStorage::in(m_services ? m_services->platform() : PlatformServices{}));
}

void NotesPageState::notify(const QString &text)
{
    if (m_services)
        m_services->toasts()->show(text);
}

void NotesPageState::setDatabase(AppDatabase *database)
{
    if (m_database == database || m_feed)
        return;
    m_database = database;
    Q_EMIT databaseChanged();
    if (!database)
        return;
    // Damage the first reads did not meet, found by the check that runs
    // beside them, takes the page over as damage an action meets does.
    connect(database, &AppDatabase::damageFound, this, [this] {
        if (m_problem || !m_database)
            return;
        const DatabaseError damage(
            ErrorKind::DatabaseDamaged, "The notes database is damaged; it is no longer written to.");
        setStoreProblem(StoreProblem::from(damage, m_database->filePath()));
    });
    start();
}

void NotesPageState::setSidebarVisible(bool visible)
{
    if (m_sidebarVisible == visible)
        return;
    m_sidebarVisible = visible;
    Q_EMIT sidebarVisibleChanged();
}

bool NotesPageState::isTimeline() const
{
    return !m_feed || !m_feed->currentStackId();
}

QString NotesPageState::emptyTitle() const
{
    return isTimeline() ? QCoreApplication::translate("Notes", "No notes yet")
                        : QCoreApplication::translate("Notes", "No notes in this stack");
}

QString NotesPageState::emptyMessage() const
{
    return isTimeline() ? QCoreApplication::translate("Notes", "Start capturing your thoughts below")
                        : QCoreApplication::translate("Notes", "Add a note to keep this stack going");
}

void NotesPageState::refreshStacks()
{
    if (!m_feed)
        return;
    // During a switch the sidebar shows where the user is going, not the
    // view still fading out: a stack renamed or added meanwhile must not
    // move the highlight back, or the next click on it would be ignored.
    const std::optional<qint64> selected
        = m_viewSwitch == ViewSwitch::None ? m_feed->currentStackId() : m_stacks->selectedStackId();
    m_stacks->setStacks(m_feed->stacks());
    m_stacks->setSelectedStackId(selected);
    // The chips of the shown rows name their stacks; rows fading out for
    // another view keep theirs.
    if (m_viewSwitch == ViewSwitch::None)
        m_notes->setStacks(m_feed->stacks(), isTimeline());
}

QCoro::Task<> NotesPageState::start()
{
    QPointer<NotesPageState> self(this);
    m_feed = std::make_unique<NotesFeed>(m_database, m_notes);
    std::optional<StoreProblem> problem;
    try {
        auto initializing = m_feed->initialize();
        co_await initializing;
    } catch (const std::exception &error) {
        if (self) {
            problem = StoreProblem::from(error, m_database ? m_database->filePath() : QString());
            if (!problem && m_services)
                m_services->toasts()->showFailure(userMessageFor(error));
        }
    }
    if (!self)
        co_return;
    // From here on the feed's lists arrive on their own: after a write here,
    // an import or another screen.
    connect(m_feed.get(), &NotesFeed::stacksChanged, this, &NotesPageState::refreshStacks);
    setStoreProblem(std::move(problem));
    refreshStacks();
    m_loaded = true;
    Q_EMIT loadedChanged();
    m_notesVisible = true;
    Q_EMIT notesVisibleChanged();
    // After the loaded page's first frame, typing goes to the composer.
    QTimer::singleShot(0, m_composer, &NoteInputController::focusComposer);
}

void NotesPageState::run(QCoro::Task<> action)
{
    m_actions->run(std::move(action));
}

QCoro::Task<bool> NotesPageState::storeDraft(NoteDraft draft)
{
    if (!m_feed || m_problem)
        co_return false;
    auto adding = m_actions->runAndWait(addFlow(std::move(draft)));
    const bool stored = co_await adding;
    co_return stored;
}

QCoro::Task<> NotesPageState::addFlow(NoteDraft draft)
{
    QPointer<NotesPageState> self(this);
    auto adding = operations().add(std::move(draft), NotePlace{m_feed->currentStackId(), std::nullopt});
    const std::optional<qint64> added = co_await adding;
    if (!added || !self || !m_feed)
        co_return;
    // The composer clears once its note is in the list.
    auto refreshing = m_feed->awaitFreshNotes();
    co_await refreshing;
}

QCoro::Task<> NotesPageState::deleteFlow(Note note)
{
    QPointer<NotesPageState> self(this);
    auto removing = operations().confirmAndRemove(*m_dialogs, std::move(note));
    const bool removed = co_await removing;
    if (!removed || !self || !m_feed)
        co_return;
    auto refreshing = m_feed->awaitFreshNotes();
    co_await refreshing;
}

QCoro::Task<> NotesPageState::editFlow(Note note)
{
    QPointer<NotesPageState> self(this);
    auto editing = operations().editInEditor(*m_dialogs, this, std::move(note), NoteOperations::EditWrite::OnlyChanges);
    const bool written = co_await editing;
    if (!written || !self || !m_feed)
        co_return;
    auto refreshing = m_feed->awaitFreshNotes();
    co_await refreshing;
}

QCoro::Task<> NotesPageState::switchView(std::optional<qint64> stackId)
{
    QPointer<NotesPageState> self(this);
    // The sidebar shows the choice at once; the notes shown fade out, then
    // the new view's come in their place.
    const quint64 switching = ++m_switches;
    m_viewSwitch = ViewSwitch::FadingOut;
    m_stacks->setSelectedStackId(stackId);
    m_notesVisible = false;
    Q_EMIT notesVisibleChanged();
    auto fadingOut = PendingAnswer::delay(fadeMs);
    if (!(co_await fadingOut).toBool() || !self || switching != m_switches)
        co_return;
    m_viewSwitch = ViewSwitch::AwaitingList;
    auto showing = stackId ? m_feed->showStack(*stackId) : m_feed->showTimeline();
    co_await showing;
    if (!self || switching != m_switches)
        co_return;
    m_viewSwitch = ViewSwitch::None;
    m_notes->setStacks(m_feed->stacks(), isTimeline());
    Q_EMIT viewChanged();
    Q_EMIT hasNotesChanged();
    m_notesVisible = true;
    Q_EMIT notesVisibleChanged();
    // The cursor goes back into the composer once the notes have faded in.
    auto fadingIn = PendingAnswer::delay(fadeMs);
    if ((co_await fadingIn).toBool() && self)
        m_composer->focusComposer();
}

// A click goes by the sidebar's choice, which changes at once: a second
// click during a switch's fade takes over from the first.
void NotesPageState::switchToTimeline()
{
    if (m_feed && m_stacks->selectedStackId())
        run(switchView(std::nullopt));
}

void NotesPageState::switchToStack(qint64 stackId)
{
    if (m_feed && m_stacks->selectedStackId() != stackId)
        run(switchView(stackId));
}

void NotesPageState::deleteNote(qint64 noteId)
{
    if (!m_feed)
        return;
    if (const auto listed = m_notes->noteById(noteId))
        run(deleteFlow(listed->note));
}

void NotesPageState::toggleTask(qint64 noteId, int task)
{
    if (!m_feed || m_problem)
        return;
    run([](NoteOperations operations, qint64 id, int item) -> QCoro::Task<> {
        auto toggling = operations.toggleTask(id, item);
        co_await toggling;
    }(operations(), noteId, task));
}

void NotesPageState::editNote(qint64 noteId)
{
    if (!m_feed)
        return;
    if (const auto listed = m_notes->noteById(noteId)) {
        Note note = listed->note;
        // A text longer than the list holds is read whole by the editor.
        if (!listed->textComplete)
            note.content = QString();
        run(editFlow(std::move(note)));
    }
}

std::optional<NoteStack> NotesPageState::stackById(qint64 stackId) const
{
    if (!m_feed)
        return std::nullopt;
    for (const NoteStack &stack : m_feed->stacks()) {
        if (stack.id == stackId)
            return stack;
    }
    return std::nullopt;
}

// Returns the new stack's id, or nothing when the dialog was dismissed, the name was blank or the
// page has gone. Moving a note uses it too.
QCoro::Task<std::optional<qint64>> NotesPageState::createStackFlow()
{
    QPointer<NotesPageState> self(this);
    auto asking = m_dialogs->askNewStackName();
    const std::optional<QString> name = co_await asking;
    if (!name || !self)
        co_return std::nullopt;
    // "  Work " is stored as "Work", and a name of spaces alone creates no stack.
    const QString trimmed = name->trimmed();
    if (trimmed.isEmpty())
        co_return std::nullopt;
    // The new stack reaches the sidebar through the stacks live query.
    auto creating = m_database->createStack(trimmed);
    // Nothing of the page is used after this wait, so the id is returned even if the page has
    // closed.
    const qint64 id = co_await creating;
    co_return std::optional<qint64>(id);
}

// Drops the id, because run() takes only tasks without a result.
QCoro::Task<> NotesPageState::createStackAction()
{
    auto creating = createStackFlow();
    co_await creating;
}

void NotesPageState::promptCreateStack()
{
    if (m_feed)
        run(createStackAction());
}

QCoro::Task<> NotesPageState::renameStackFlow(NoteStack stack)
{
    QPointer<NotesPageState> self(this);
    auto asking = m_dialogs->askStackRename(stack);
    const std::optional<QString> name = co_await asking;
    if (!name || !self)
        co_return;
    const QString trimmed = name->trimmed();
    if (trimmed.isEmpty() || trimmed == stack.name)
        co_return;
    auto renaming = m_database->renameStack(stack.id, trimmed);
    co_await renaming;
    if (self)
        notify(QCoreApplication::translate("Notes", "Stack renamed"));
}

void NotesPageState::promptRenameStack(qint64 stackId)
{
    if (const auto stack = stackById(stackId))
        run(renameStackFlow(*stack));
}

QCoro::Task<> NotesPageState::deleteStackFlow(NoteStack stack)
{
    QPointer<NotesPageState> self(this);
    auto asking = m_dialogs->confirmDeleteStack();
    const std::optional<bool> answer = co_await asking;
    if (answer != true || !self)
        co_return;
    // The store moves the stack's notes to the timeline.
    auto deleting = m_database->deleteStack(stack.id);
    co_await deleting;
    if (!self)
        co_return;
    if (m_feed && m_feed->currentStackId() == stack.id) {
        auto switching = switchView(std::nullopt);
        co_await switching;
        if (!self)
            co_return;
    }
    notify(QCoreApplication::translate("Notes", "Stack deleted. Notes moved to timeline."));
}

void NotesPageState::confirmDeleteStack(qint64 stackId)
{
    if (const auto stack = stackById(stackId))
        run(deleteStackFlow(*stack));
}

QCoro::Task<> NotesPageState::moveNoteFlow(Note note)
{
    QPointer<NotesPageState> self(this);
    const QPointer<AppDatabase> database = m_database;
    auto picking = m_dialogs->pickStack(note.stackId, m_feed->stacks());
    const std::optional<StackSelection> selection = co_await picking;
    if (!selection || !self)
        co_return;
    std::optional<qint64> target = selection->stackId;
    if (selection->isCreateNew) {
        auto creating = createStackFlow();
        target = co_await creating;
        // Once the new stack is made, the note goes into it even if the page
        // closed meanwhile: the user asked for both.
        if (!target)
            co_return;
    }
    if (!database)
        co_return;
    // Moved even when the choice is where the note already is; the notes live
    // query brings the note into or out of the shown list.
    auto moving = database->moveNoteToStack(note.id, target);
    co_await moving;
}

void NotesPageState::moveNote(qint64 noteId)
{
    if (!m_feed)
        return;
    if (const auto listed = m_notes->noteById(noteId))
        run(moveNoteFlow(listed->note));
}

QCoro::Task<> NotesPageState::threadFlow(qint64 noteId)
{
    if (!m_services)
        co_return;
    // Returns once the thread page has closed.
    auto opening = m_services->navigator()->openThread(noteId);
    co_await opening;
}

QCoro::Task<> NotesPageState::searchFlow()
{
    QPointer<NotesPageState> self(this);
    if (!m_services)
        co_return;
    // The search page hands its choice over and closes without waiting for it.
    auto opening = m_services->navigator()->openSearch([self](const QVariant &answer) {
        if (self && answer.canConvert<SearchResult>())
            self->run(self->searchResultFlow(answer.value<SearchResult>()));
    });
    co_await opening;
}

QCoro::Task<> NotesPageState::settingsFlow()
{
    if (!m_services)
        co_return;
    auto opening = m_services->navigator()->openSettings();
    co_await opening;
}

void NotesPageState::openSettings()
{
    Q_EMIT settingsRequested();
    run(settingsFlow());
}

void NotesPageState::openSearch()
{
    Q_EMIT searchRequested();
    run(searchFlow());
}

QCoro::Task<> NotesPageState::searchResultFlow(SearchResult result)
{
    QPointer<NotesPageState> self(this);
    if (!m_database)
        co_return;
    if (result.type == SearchResultType::stack) {
        auto reading = m_database->getStack(result.id);
        const std::optional<NoteStack> stack = co_await reading;
        if (!self || !stack || !m_feed || m_feed->currentStackId() == stack->id)
            co_return;
        auto switching = switchView(stack->id);
        co_await switching;
        co_return;
    }
    std::optional<qint64> noteId = result.type == SearchResultType::note ? result.id : result.parentNoteId;
    if (!noteId) {
        // A reply whose row was chosen before its texts were read.
        auto readingReply = m_database->getNote(result.id);
        const std::optional<Note> reply = co_await readingReply;
        if (!self || !reply || !reply->replyToId)
            co_return;
        noteId = reply->replyToId;
    }
    auto reading = m_database->getNote(*noteId);
    const std::optional<Note> note = co_await reading;
    if (!self || !note)
        co_return;
    auto viewing = threadFlow(note->id);
    co_await viewing;
}

void NotesPageState::viewThread(qint64 noteId)
{
    if (m_feed && m_notes->rowOf(noteId) >= 0)
        run(threadFlow(noteId));
}

QCoro::Task<> NotesPageState::replayFlow()
{
    QPointer<NotesPageState> self(this);
    auto asking = m_dialogs->confirmReplayOnboarding();
    const std::optional<bool> answer = co_await asking;
    if (answer != true || !self || !m_services)
        co_return;
    // The tour's own page takes it from here; the page below may be
    // replaced meanwhile (the slides take the home screen's place).
    auto touring = m_services->navigator()->replayTour();
    co_await touring;
}

void NotesPageState::showOnboardingReplay()
{
    run(replayFlow());
}

void NotesPageState::setStoreProblem(std::optional<StoreProblem> problem)
{
    // Going from no problem to none stays silent; replacing one problem with another always
    // signals, without comparing them.
    if (!problem && !m_problem)
        return;
    m_problem = std::move(problem);
    Q_EMIT storeProblemChanged();
}

void NotesPageState::retryStore()
{
    if (!m_database || !m_loaded || !m_problem || !m_problem->canRetry)
        return;
    m_feed.reset();
    m_loaded = false;
    Q_EMIT loadedChanged();
    start();
}

} // namespace quillery
