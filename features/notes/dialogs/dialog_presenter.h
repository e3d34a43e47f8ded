// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/app_export.h"
#include "data/local/records.h"
#include "features/notes/note_model.h"
#include "features/notes/notes_dialogs.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <memory>
#include <optional>

namespace quillery {

struct DialogOutcome;

// One open modal dialog or page, waiting for its single result. The QML layer
// that draws it calls finish(); a request that goes away unanswered (its page
// closed) finishes with no result.
class APP_EXPORT DialogRequest : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by a DialogPresenter.")
    Q_PROPERTY(QString kind READ kind CONSTANT)
    Q_PROPERTY(QVariantMap args READ args CONSTANT)
    Q_PROPERTY(bool isFinished READ isFinished NOTIFY finished)

public:
    DialogRequest(QString kind, QVariantMap args, QObject *parent = nullptr);
    ~DialogRequest() override;

    QString kind() const { return m_kind; }
    QVariantMap args() const { return m_args; }
    bool isFinished() const;
    QVariant result() const;

    // Only the first answer counts.
    Q_INVOKABLE void finish(const QVariant &result);

    // Awaiting a request yields its result. The waiter resumes on a later
    // turn of the event loop, also when the request is destroyed unanswered,
    // so the code after the await never runs inside the QML that answered.
    struct Awaiter {
        std::shared_ptr<DialogOutcome> outcome;
        bool await_ready() const noexcept;
        void await_suspend(std::coroutine_handle<> waiter) noexcept;
        QVariant await_resume() const;
    };
    Awaiter answer() const { return Awaiter{m_outcome}; }

Q_SIGNALS:
    void finished();

private:
    QString m_kind;
    QVariantMap m_args;
    std::shared_ptr<DialogOutcome> m_outcome;
};

// What the stack picker yields: an existing stack, the timeline, or the wish
// to create a new stack first.
struct APP_EXPORT MacOSStackSelection {
    std::optional<qint64> stackId;
    bool isCreateNew = false;

    static MacOSStackSelection stack(qint64 id) { return {id, false}; }
    static MacOSStackSelection timeline() { return {std::nullopt, false}; }
    static MacOSStackSelection createNew() { return {std::nullopt, true}; }

    QVariantMap toVariant() const;
    static std::optional<MacOSStackSelection> fromVariant(const QVariant &value);
    bool operator==(const MacOSStackSelection &) const = default;
};

// Opens the modal dialogs and pages of a screen and awaits their results. A
// screen owns one; its QML DialogLayer draws what is requested. With nobody
// listening (no layer), every request is dismissed at once.
class APP_EXPORT DialogPresenter : public QObject, public NotesDialogs {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each screen's state owns its presenter.")

public:
    // The kinds the layer knows, with their arguments and results.
    static constexpr auto kConfirm = "confirm";                  // title, message, confirmLabel, cancelLabel, isDestructive → bool
    static constexpr auto kNoteEditor = "noteEditor";            // content, attachmentType, attachmentPath, attachmentDurationMs → {content, removeAttachment}
    static constexpr auto kNewStack = "newStack";                // → name
    static constexpr auto kRenameStack = "renameStack";          // name → name
    static constexpr auto kDeleteStack = "deleteStack";          // → bool
    static constexpr auto kStackPicker = "stackPicker";          // stacks [{id, name}], currentStackId → {stackId, isCreateNew}
    static constexpr auto kDeleteNote = "deleteNote";            // → bool
    static constexpr auto kReplayOnboarding = "replayOnboarding"; // → bool
    static constexpr auto kThread = "thread";                    // noteId; finishes when the page closes

    using QObject::QObject;
    ~DialogPresenter() override;

    QCoro::Task<QVariant> present(QString kind, QVariantMap args);

    QCoro::Task<std::optional<bool>> confirm(ConfirmDialogRequest request) override;
    QCoro::Task<std::optional<NoteEditorResult>> editNote(Note note) override;
    QCoro::Task<std::optional<QString>> askNewStackName();
    QCoro::Task<std::optional<QString>> askStackRename(NoteStack stack);
    QCoro::Task<std::optional<bool>> confirmDeleteStack();
    QCoro::Task<std::optional<MacOSStackSelection>> pickStack(std::optional<qint64> currentStackId,
                                                             QList<NoteStack> stacks);
    QCoro::Task<std::optional<bool>> confirmDeleteNote();
    QCoro::Task<std::optional<bool>> confirmReplayOnboarding();
    // Opens the thread of a note as a page on top and returns when it closes.
    QCoro::Task<> openThread(qint64 noteId);

    // Requests not yet answered, oldest first.
    QList<DialogRequest *> pending() const;

Q_SIGNALS:
    void requested(quillery::DialogRequest *request);

private:
    // The two answers most dialogs give: yes or no, and a stack name.
    QCoro::Task<std::optional<bool>> askYesNo(const char *kind, QVariantMap args = {});
    QCoro::Task<std::optional<QString>> askName(const char *kind, QVariantMap args = {});
};

// The entries by which screens open the two shared dialogs.
struct APP_EXPORT NoteEditorSheet {
    static QCoro::Task<std::optional<NoteEditorResult>> show(DialogPresenter *presenter, Note note);
};

struct APP_EXPORT MacOSStackPickerPopover {
    static QCoro::Task<std::optional<MacOSStackSelection>> show(DialogPresenter *presenter,
                                                               std::optional<qint64> currentStackId,
                                                               QList<NoteStack> stacks);
};

} // namespace quillery
