// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/dialogs/dialog_presenter.h"

#include <QCoreApplication>
#include <QJSValue>
#include <QMetaMethod>

namespace quillery {

namespace {

// Lets a coroutine show a dialog and wait for its answer. `present` creates a request as a child
// of the presenter, announces it by signal and suspends until `finish` stores a result in the
// outcome that the request shares with its awaiter. The typed questions build the arguments, await
// `present` and turn the loose variant into an optional, empty when the dialog was dismissed or
// answered with something unusable. The first answer counts, and destroying an open request
// answers it with an empty variant. The map keys and kinds are the contract with the layer that
// draws the dialogs.
std::optional<bool> asAnswer(const QVariant &value)
{
    // No conversion is tried: text such as "false" or a number counts as no answer rather than as
    // a yes or no.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    return std::nullopt;
}

// Dialogs hand back trimmed names already; trimming again keeps the promise
// that a name result is trimmed and not empty whatever the layer does.
std::optional<QString> asName(const QVariant &value)
{
    // A null variant can still convert to an empty string, so it is ruled out first.
    if (value.isNull() || !value.canConvert<QString>())
        return std::nullopt;
    const QString name = value.toString().trimmed();
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

// An absent id becomes an explicit null, which QML sees as `null`; an empty variant would arrive
// as `undefined`.
QVariant optionalId(const std::optional<qint64> &id)
{
    return id ? QVariant::fromValue(*id) : QVariant::fromValue(nullptr);
}

} // namespace

// Apart from the request so that the answer survives the request's deletion while a coroutine is
// still waiting for it.
struct DialogOutcome {
    bool finished = false;
    QVariant result;
    // Room for one coroutine: a second one awaiting the same request would replace the first,
    // which would then not resume.
    std::coroutine_handle<> waiter;
};

DialogRequest::DialogRequest(QString kind, QVariantMap args, QObject *parent)
    : QObject(parent)
    , m_kind(std::move(kind))
    , m_args(std::move(args))
    , m_outcome(std::make_shared<DialogOutcome>())
{
}

// For a request already answered this changes nothing, so ordinary cleanup does not overwrite the
// result.
DialogRequest::~DialogRequest()
{
    // Whoever awaits this request resumes with no result.
    finish(QVariant());
}

bool DialogRequest::isFinished() const
{
    return m_outcome->finished;
}

QVariant DialogRequest::result() const
{
    return m_outcome->result;
}

void DialogRequest::finish(const QVariant &result)
{
    // A dialog may report twice, for instance a button's answer and then its closing; the later
    // one is ignored.
    if (m_outcome->finished)
        return;
    // Set before anything is notified, so a handler of `finished` that calls back in finds the
    // request closed.
    m_outcome->finished = true;
    // Answers from QML arrive as script values; keep plain variants.
    m_outcome->result = result.metaType() == QMetaType::fromType<QJSValue>()
        ? qvariant_cast<QJSValue>(result).toVariant()
        : result;
    // Taking the handle out leaves null behind, so the coroutine cannot be resumed a second time.
    if (const std::coroutine_handle<> waiter = std::exchange(m_outcome->waiter, {})) {
        // Resuming through the event loop keeps the coroutine from running inside `finish`, which
        // may have been called from the destructor or a QML handler. The application object is the
        // context, so the queued call still runs after the request is deleted.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [waiter] { waiter.resume(); }, Qt::QueuedConnection);
    }
    Q_EMIT finished();
}

bool DialogRequest::Awaiter::await_ready() const noexcept
{
    // A request finished before it is awaited, as when nobody listens for it, continues without
    // suspending.
    return outcome->finished;
}

void DialogRequest::Awaiter::await_suspend(std::coroutine_handle<> waiter) noexcept
{
    outcome->waiter = waiter;
}

QVariant DialogRequest::Awaiter::await_resume() const
{
    return outcome->result;
}

QVariantMap MacOSStackSelection::toVariant() const
{
    return {{QStringLiteral("stackId"), optionalId(stackId)}, {QStringLiteral("isCreateNew"), isCreateNew}};
}

// An empty optional means nothing was chosen, while a selection without an id and without
// `isCreateNew` is the choice of no stack.
std::optional<MacOSStackSelection> MacOSStackSelection::fromVariant(const QVariant &value)
{
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = value.toMap();
    MacOSStackSelection selection;
    selection.isCreateNew = map.value(QStringLiteral("isCreateNew")).toBool();
    const QVariant id = map.value(QStringLiteral("stackId"));
    // Creating a new stack wins over an id: with `isCreateNew` true and `stackId` 7, the 7 is
    // ignored.
    if (!selection.isCreateNew && id.isValid() && !id.isNull()) {
        bool ok = false;
        const qint64 value = id.toLongLong(&ok);
        // An id that is not a number, such as "abc", voids the whole answer instead of passing for
        // no stack.
        if (!ok)
            return std::nullopt;
        selection.stackId = value;
    }
    return selection;
}

// Open requests are children and are deleted with the presenter; each then finishes empty, so
// waiting coroutines resume.
DialogPresenter::~DialogPresenter() = default;

// Without a listener no dialog could ever answer, so the request is finished at once with an empty
// variant and the caller does not hang.
QCoro::Task<QVariant> DialogPresenter::present(QString kind, QVariantMap args)
{
    auto *request = new DialogRequest(std::move(kind), std::move(args), this);
    DialogRequest::Awaiter answer = request->answer();
    // The request may be gone by now (its presenter with it); the answer is
    // kept apart from it.
    if (isSignalConnected(QMetaMethod::fromSignal(&DialogPresenter::requested)))
        Q_EMIT requested(request);
    else
        request->finish(QVariant());
    QPointer<DialogRequest> guard(request);
    const QVariant result = co_await answer;
    // The presenter may have been destroyed during the wait and the request with it. From here on
    // use locals, not members.
    if (guard)
        guard->deleteLater();
    co_return result;
}

QList<DialogRequest *> DialogPresenter::pending() const
{
    QList<DialogRequest *> open;
    for (DialogRequest *request : findChildren<DialogRequest *>(Qt::FindDirectChildrenOnly)) {
        // An answered request remains a child until its delayed deletion runs, so it has to be
        // filtered out.
        if (!request->isFinished())
            open.append(request);
    }
    return open;
}

QCoro::Task<std::optional<bool>> DialogPresenter::askYesNo(const char *kind, QVariantMap args)
{
    auto answer = present(QString::fromLatin1(kind), std::move(args));
    const QVariant result = co_await answer;
    co_return asAnswer(result);
}

QCoro::Task<std::optional<QString>> DialogPresenter::askName(const char *kind, QVariantMap args)
{
    auto answer = present(QString::fromLatin1(kind), std::move(args));
    const QVariant result = co_await answer;
    co_return asName(result);
}

// Not a coroutine itself: the map is filled before the call returns, so nothing refers to
// `request` during the wait.
QCoro::Task<std::optional<bool>> DialogPresenter::confirm(ConfirmDialogRequest request)
{
    return askYesNo(kConfirm, {{QStringLiteral("title"), request.title},
                               {QStringLiteral("message"), request.message},
                               {QStringLiteral("confirmLabel"), request.confirmLabel},
                               {QStringLiteral("cancelLabel"), request.cancelLabel},
                               {QStringLiteral("isDestructive"), request.isDestructive}});
}

QCoro::Task<std::optional<NoteEditorResult>> DialogPresenter::editNote(Note note)
{
    auto answer = NoteEditorSheet::show(this, std::move(note));
    co_return co_await answer;
}

QCoro::Task<std::optional<NoteEditorResult>> NoteEditorSheet::show(DialogPresenter *presenter, Note note)
{
    // Only a note that has both a path and a type carries an attachment.
    const bool hasAttachment = note.attachmentPath && note.attachmentType;
    auto answer = presenter->present(
        QString::fromLatin1(DialogPresenter::kNoteEditor),
        {{QStringLiteral("content"), note.content},
         {QStringLiteral("attachmentType"), hasAttachment ? *note.attachmentType : QString()},
         {QStringLiteral("attachmentPath"), hasAttachment ? *note.attachmentPath : QString()},
         {QStringLiteral("attachmentDurationMs"),
          note.attachmentDurationMs ? QVariant::fromValue(*note.attachmentDurationMs) : QVariant::fromValue(nullptr)}});
    const QVariant result = co_await answer;
    // Anything but a map means the editor was left without saving, which differs from saving an
    // empty text.
    if (result.typeId() != QMetaType::QVariantMap)
        co_return std::nullopt;
    const QVariantMap map = result.toMap();
    // Missing keys fall back to an empty text and false. Unlike a name, blank content is a valid
    // result here: "  " comes back as "".
    co_return NoteEditorResult{map.value(QStringLiteral("content")).toString().trimmed(),
                               map.value(QStringLiteral("removeAttachment")).toBool()};
}

QCoro::Task<std::optional<QString>> DialogPresenter::askNewStackName()
{
    return askName(kNewStack);
}

QCoro::Task<std::optional<QString>> DialogPresenter::askStackRename(NoteStack stack)
{
    return askName(kRenameStack, {{QStringLiteral("name"), stack.name}});
}

QCoro::Task<std::optional<bool>> DialogPresenter::confirmDeleteStack()
{
    return askYesNo(kDeleteStack);
}

QCoro::Task<std::optional<MacOSStackSelection>> DialogPresenter::pickStack(std::optional<qint64> currentStackId,
                                                                          QList<NoteStack> stacks)
{
    auto answer = MacOSStackPickerPopover::show(this, currentStackId, std::move(stacks));
    co_return co_await answer;
}

QCoro::Task<std::optional<MacOSStackSelection>> MacOSStackPickerPopover::show(DialogPresenter *presenter,
                                                                             std::optional<qint64> currentStackId,
                                                                             QList<NoteStack> stacks)
{
    // Each stack travels as a plain map of id and name, so the dialog layer needs no knowledge of
    // `NoteStack`.
    QVariantList list;
    list.reserve(stacks.size());
    for (const NoteStack &stack : stacks)
        list.append(QVariantMap{{QStringLiteral("id"), stack.id}, {QStringLiteral("name"), stack.name}});
    auto answer = presenter->present(QString::fromLatin1(DialogPresenter::kStackPicker),
                                     {{QStringLiteral("stacks"), list},
                                      {QStringLiteral("currentStackId"), optionalId(currentStackId)}});
    const QVariant result = co_await answer;
    // The picker's answer is checked there, so an unusable one counts as no selection.
    co_return MacOSStackSelection::fromVariant(result);
}

QCoro::Task<std::optional<bool>> DialogPresenter::confirmDeleteNote()
{
    return askYesNo(kDeleteNote);
}

QCoro::Task<std::optional<bool>> DialogPresenter::confirmReplayOnboarding()
{
    return askYesNo(kReplayOnboarding);
}

// Completes when the thread view is closed, or at once if nobody shows it. Its result carries no
// meaning and is dropped.
QCoro::Task<> DialogPresenter::openThread(qint64 noteId)
{
    auto closed = present(QString::fromLatin1(kThread), {{QStringLiteral("noteId"), noteId}});
    co_await closed;
}

} // namespace quillery
