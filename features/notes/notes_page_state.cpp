// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/notes_page_state.h"

#include "chrome/navigator.h"
#include "chrome/notification_utils.h"
#include "chrome/pending_answer.h"
#include "chrome/user_message.h"
#include "platform/app_error.h"

#include <QTimer>

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotimer.h>

namespace quillery {

// Turns input on the notes page into coroutines and copies the controller's lists into the models
// the page shows. Setting a database starts the loading; from then on each new list, and the end
// of each action, leads to refresh(), which may run at any moment and so decides by m_viewSwitch
// what the note list may take. User actions look up their target, then go through run(), which
// hands the coroutine to the action runner. Flows that use the page after a wait hold a QPointer
// to it, since it can be destroyed while they are suspended.
NotesPageState::NotesPageState(QObject *parent)
    : DraftReceiver(parent)
    , m_notes(new NoteListModel(this))
    , m_composer(new NoteInputController(this))
    , m_stacks(new StackListModel(this))
    , m_dialogs(new NotesDialogPresenter(this))
    , m_actions(new ActionRunner(this))
{
    m_noteActions = new NoteActions({.reply = [this](qint64 id) { replyToNote(id); },
                                     .viewThread = [this](qint64 id) { viewThread(id); },
                                     .moveToStack = [this](qint64 id) { moveNote(id); },
                                     .edit = [this](qint64 id) { editNote(id); },
                                     .remove = [this](qint64 id) { deleteNote(id); }},
                                    this);
    connect(m_notes, &NoteListModel::countChanged, this, &NotesPageState::hasNotesChanged);
    // Each request gets its receiveTexts() call as long as the model lives, with an empty hash
    // when there is no store to read from.
    m_notes->setTextSource([this](QList<qint64> ids) {
        if (!m_database) {
            m_notes->receiveTexts(ids, {});
            return;
        }
        // The read can finish after the page and its models are gone, so the callback captures
        // this guarded pointer and not the page.
        const QPointer<NoteListModel> notes = m_notes;
        m_database->readNoteTexts(ids, [notes, ids](QHash<qint64, QString> texts) {
            if (notes)
                notes->receiveTexts(ids, texts);
        });
    });
    connect(m_stacks, &StackListModel::selectionChanged, this, &NotesPageState::timelineSelectedChanged);
    // A store found damaged by an action takes the page over: nothing more
    // is offered that would write into it.
    m_actions->setFailureHandler([this](const std::exception &error) {
        // Only these two kinds of store failure replace the page's content; for any other error
        // the handler returns false and changes nothing.
        const auto *failure = dynamic_cast<const AppError *>(&error);
        if (!failure || (failure->kind() != ErrorKind::DatabaseDamaged && failure->kind() != ErrorKind::NotADatabase))
            return false;
        setStoreProblem(StoreProblem::from(error, m_database ? m_database->filePath() : QString()));
        return true;
    });
}

NotesPageState::~NotesPageState()
{
    // The controller's callbacks call refresh() on this page, so it is disposed here in the body,
    // while all members still exist.
    if (m_controller)
        m_controller->dispose();
}

void NotesPageState::setDatabase(AppDatabase *database)
{
    // Once a controller exists the page keeps its store: a later call with another database, or
    // with null, is ignored.
    if (m_database == database || m_controller)
        return;
    m_database = database;
    Q_EMIT databaseChanged();
    if (database)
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
    // Without a controller the page counts as the timeline, so the empty texts have an answer
    // before a store is set.
    return !m_controller || !m_controller->currentStackId();
}

QString NotesPageState::emptyTitle() const
{
    return isTimeline() ? QStringLiteral("No notes yet") : QStringLiteral("No notes in this stack");
}

QString NotesPageState::emptyMessage() const
{
    return isTimeline() ? QStringLiteral("Start capturing your thoughts below")
                        : QStringLiteral("Add a note to keep this stack going");
}

void NotesPageState::refresh()
{
    if (!m_controller)
        return;
    // The sidebar is brought up to date even in the middle of a switch; only the note rows below
    // are held back.
    m_stacks->setStacks(m_controller->stacks());
    m_stacks->setSelectedStackId(m_controller->currentStackId());
    // While the shown view fades out for another, its rows stay as they are;
    // the new view's list is taken whole once the old one is out of sight.
    if (m_viewSwitch == ViewSwitch::FadingOut)
        return;
    m_notes->setStacks(m_controller->stacks(), isTimeline());
    if (m_viewSwitch == ViewSwitch::AwaitingList) {
        // The list held now may still be the old view's. The state then stays AwaitingList, and
        // the controller's callback for the new list brings refresh() back here to take it.
        if (!m_controller->notesOfCurrentView())
            return;
        m_viewSwitch = ViewSwitch::None;
        m_notes->showListing(m_controller->listing());
        return;
    }
    m_notes->setListing(m_controller->listing());
}

QCoro::Task<> NotesPageState::start()
{
    // The page may be closed while the store loads; after the wait this pointer is checked before
    // any member is used.
    QPointer<NotesPageState> self(this);
    m_controller = std::make_unique<NotesPageController>(
        m_database, [this] { refresh(); }, [this] { refresh(); });
    // Stays empty when loading succeeds, so that setStoreProblem() further down also clears the
    // problem a retry started from.
    std::optional<StoreProblem> problem;
    try {
        auto initializing = m_controller->initialize();
        co_await initializing;
    } catch (const std::exception &error) {
        if (self) {
            // An error that does not translate into a store problem is only notified, and the page
            // still counts as loaded with whatever lists the controller has.
            problem = StoreProblem::from(error, m_database ? m_database->filePath() : QString());
            if (!problem)
                NotificationUtils::showFailure(userMessageFor(error));
        }
    }
    if (!self)
        co_return;
    setStoreProblem(std::move(problem));
    // The models are filled before loadedChanged is emitted, so whoever reacts to the signal finds
    // the rows in place.
    refresh();
    m_loaded = true;
    Q_EMIT loadedChanged();
    m_notesVisible = true;
    Q_EMIT notesVisibleChanged();
    // After the loaded page's first frame, typing goes to the composer.
    QTimer::singleShot(0, m_composer, &NoteInputController::focusComposer);
}

void NotesPageState::run(QCoro::Task<> action)
{
    // A QCoro task starts when it is created, so the action has already run up to its first real
    // wait when the runner receives it.
    m_actions->run(std::move(action), [this] { refresh(); });
}

QCoro::Task<bool> NotesPageState::storeDraft(NoteDraft draft)
{
    // While a store problem is shown nothing is written; the caller gets false, the draft not
    // having been stored.
    if (!m_controller || m_problem)
        co_return false;
    auto adding = m_actions->runAndWait(m_controller->addNote(std::move(draft)), [this] { refresh(); });
    const bool stored = co_await adding;
    co_return stored;
}

// Needs a controller; the callers check for one. It also runs inside other flows, which await it
// directly and do not start a second action through run().
QCoro::Task<> NotesPageState::switchView(std::optional<qint64> stackId)
{
    QPointer<NotesPageState> self(this);
    // Set before the controller is asked to switch: a list arriving during that wait would
    // otherwise replace the old rows while they are still in sight.
    m_viewSwitch = ViewSwitch::FadingOut;
    auto switching = stackId ? m_controller->switchToStack(*stackId) : m_controller->switchToTimeline();
    co_await switching;
    if (!self)
        co_return;
    // The sidebar shows the new choice before the fade begins, while viewChanged waits until the
    // old notes have faded.
    m_stacks->setSelectedStackId(m_controller->currentStackId());
    m_notesVisible = false;
    Q_EMIT notesVisibleChanged();
    auto fadingOut = PendingAnswer::delay(fadeMs);
    if (!(co_await fadingOut).toBool() || !self)
        co_return;
    // isTimeline() already answers for the new view, but bindings read it again only on this
    // signal, so the empty texts change while the notes are hidden.
    Q_EMIT viewChanged();
    // From here refresh() may replace the rows. The call below takes the new list at once if it
    // came during the fade of 200 ms; otherwise a later refresh() does.
    m_viewSwitch = ViewSwitch::AwaitingList;
    refresh();
    m_notesVisible = true;
    Q_EMIT notesVisibleChanged();
    // The cursor goes back into the composer once the notes have faded in.
    auto fadingIn = PendingAnswer::delay(fadeMs);
    if ((co_await fadingIn).toBool() && self)
        m_composer->focusComposer();
}

void NotesPageState::switchToTimeline()
{
    // Choosing the view already shown starts nothing, so the notes do not fade out and in for no
    // change.
    if (m_controller && !isTimeline())
        run(switchView(std::nullopt));
}

void NotesPageState::switchToStack(qint64 stackId)
{
    // On the timeline the current id is empty, which differs from every stack id, so any stack can
    // be opened from there.
    if (m_controller && m_controller->currentStackId() != stackId)
        run(switchView(stackId));
}

void NotesPageState::deleteNote(qint64 noteId)
{
    if (!m_controller)
        return;
    // The flow gets its own copy of the note, so it does not depend on the row while a dialog is
    // open and the list may be replaced.
    if (const auto note = m_notes->noteById(noteId))
        run(m_controller->deleteNote(m_dialogs, *note));
}

void NotesPageState::editNote(qint64 noteId)
{
    if (!m_controller)
        return;
    if (const auto note = m_notes->noteById(noteId))
        run(m_controller->editNote(m_dialogs, *note));
}

// Searches the controller's latest list and returns a copy. It is empty for an unknown id and also
// without a controller, so callers need no check of their own.
std::optional<NoteStack> NotesPageState::stackById(qint64 stackId) const
{
    if (!m_controller)
        return std::nullopt;
    for (const NoteStack &stack : m_controller->stacks()) {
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
    if (m_controller)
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
    // Compared after trimming: turning "Work" into "Work " writes nothing and shows no message.
    if (trimmed.isEmpty() || trimmed == stack.name)
        co_return;
    auto renaming = m_database->renameStack(stack.id, trimmed);
    co_await renaming;
    if (self)
        showSnack(QStringLiteral("Stack renamed"));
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
    // A dismissed dialog gives an empty optional, which also differs from true, so only an
    // explicit yes deletes.
    if (answer != true || !self)
        co_return;
    // The store moves the stack's notes to the timeline.
    auto deleting = m_database->deleteStack(stack.id);
    co_await deleting;
    if (!self)
        co_return;
    // Asked after the deletion, so it is the view shown now that counts, not the one shown when
    // the dialog opened.
    if (m_controller->currentStackId() == stack.id) {
        auto switching = switchView(std::nullopt);
        co_await switching;
        if (!self)
            co_return;
    }
    showSnack(QStringLiteral("Stack deleted. Notes moved to timeline."));
}

void NotesPageState::confirmDeleteStack(qint64 stackId)
{
    if (const auto stack = stackById(stackId))
        run(deleteStackFlow(*stack));
}

QCoro::Task<> NotesPageState::moveNoteFlow(Note note)
{
    QPointer<NotesPageState> self(this);
    // A guard of its own for the store: the move at the end must not go through the page, which
    // may be gone by then.
    const QPointer<AppDatabase> database = m_database;
    auto picking = m_dialogs->pickStack(note.stackId, m_controller->stacks());
    const std::optional<StackSelection> selection = co_await picking;
    if (!selection || !self)
        co_return;
    // An empty target means the timeline.
    std::optional<qint64> target = selection->stackId;
    if (selection->isCreateNew) {
        auto creating = createStackFlow();
        // An empty result here means that no stack was made. Without the check below it would be
        // taken for the timeline, and the note would be moved there.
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
    if (!m_controller)
        return;
    if (const auto note = m_notes->noteById(noteId))
        run(moveNoteFlow(*note));
}

QCoro::Task<> NotesPageState::threadFlow(qint64 noteId)
{
    // Returns once the thread page has closed; the page then redraws.
    auto opening =
        Navigator::instance()->open(QString::fromLatin1(kThreadRoute), {{QStringLiteral("noteId"), noteId}});
    co_await opening;
}

QCoro::Task<> NotesPageState::searchFlow()
{
    QPointer<NotesPageState> self(this);
    // The search page hands its choice over and closes without waiting for it.
    auto opening = Navigator::instance()->open(QString::fromLatin1(kSearchRoute), {}, [self](const QVariant &answer) {
        // The choice runs as an action of its own, so this flow can end with the search page while
        // the chosen stack or thread is being opened. An answer of another type is ignored.
        if (self && answer.canConvert<SearchResult>())
            self->run(self->searchResultFlow(answer.value<SearchResult>()));
    });
    co_await opening;
}

QCoro::Task<> NotesPageState::settingsFlow()
{
    auto opening = Navigator::instance()->open(QString::fromLatin1(kSettingsRoute));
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
        // The store is asked, not the list in memory, so a stack deleted since the search is
        // noticed.
        auto reading = m_database->getStack(result.id);
        const std::optional<NoteStack> stack = co_await reading;
        if (!self || !stack || !m_controller || m_controller->currentStackId() == stack->id)
            co_return;
        auto switching = switchView(stack->id);
        co_await switching;
        co_return;
    }
    // A note hit with id 12 opens thread 12; a reply hit with id 12 and parent 5 opens thread 5.
    const std::optional<qint64> noteId = result.type == SearchResultType::note ? result.id : result.parentNoteId;
    if (!noteId)
        co_return;
    auto reading = m_database->getNote(*noteId);
    const std::optional<Note> note = co_await reading;
    if (!self || !note)
        co_return;
    // Goes past viewThread(), which accepts only notes in the shown list; a hit may belong to
    // another view.
    auto viewing = threadFlow(note->id);
    co_await viewing;
}

void NotesPageState::viewThread(qint64 noteId)
{
    if (m_controller && m_notes->rowOf(noteId) >= 0)
        run(threadFlow(noteId));
}

void NotesPageState::setOnboarding(OnboardingController *onboarding)
{
    if (m_onboarding == onboarding)
        return;
    m_onboarding = onboarding;
    Q_EMIT onboardingChanged();
}

QCoro::Task<> NotesPageState::replayFlow()
{
    QPointer<NotesPageState> self(this);
    auto asking = m_dialogs->confirmReplayOnboarding();
    const std::optional<bool> answer = co_await asking;
    // The onboarding controller is checked only after the answer, as it can disappear while the
    // dialog is open.
    if (answer != true || !self || !m_onboarding)
        co_return;
    // The gate below the page hears of the reset and shows the slides in
    // place of this page, which usually ends it here. A page that is still
    // up shows the slides on top, until they are finished.
    auto resetting = m_onboarding->resetForDebug();
    co_await resetting;
    if (!self)
        co_return;
    auto touring = Navigator::instance()->open(QString::fromLatin1(kTourRoute));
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
    // m_loaded is false while a load is running, so a second retry during the first does nothing.
    if (!m_database || !m_loaded || !m_problem || !m_problem->canRetry)
        return;
    // m_problem is kept until start() has its result, so drafts are still refused during the
    // retry.
    m_controller.reset();
    m_loaded = false;
    Q_EMIT loadedChanged();
    start();
}

void NotesPageState::showSnack(const QString &text)
{
    NotificationUtils::showSnackBar(text);
}

} // namespace quillery
