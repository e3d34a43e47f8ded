// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chrome/dialog_presenter.h"
#include "data/local/note.h"
#include "data/local/note_stack.h"
#include "features/notes/dialogs/stack_selection.h"
#include "features/notes/model/notes_dialogs.h"
#include "platform/app_export.h"

#include <QList>
#include <QtQml/qqmlregistration.h>

namespace quillery {

// The dialogs of the notes workspace: the stack dialogs and picker, the note
// editor and the confirmation cards. The notes page and the thread view each
// own one; their NotesDialogLayer draws what it asks for.
class APP_EXPORT NotesDialogPresenter : public DialogPresenter, public NotesDialogs {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each notes screen's state owns its presenter.")

public:
    // The kinds the notes layer draws, with their arguments and results.
    enum Dialog {
        // content, attachmentType, attachmentPath, attachmentDurationMs → {content, removeAttachment}
        NoteEditor = FirstScreenKind,
        NewStack, // → name
        RenameStack, // name → name
        DeleteStack, // → bool
        StackPicker, // stacks [{id, name}], currentStackId → {stackId, isCreateNew}
        DeleteNote, // → bool
        ReplayOnboarding, // → bool
    };
    Q_ENUM(Dialog)

    // How a screen asks before a note is deleted: the notes page with the
    // plain confirmation, the thread with its own card.
    enum class DeleteConfirmation { Plain, Card };

    explicit NotesDialogPresenter(DeleteConfirmation deleteConfirmation, QObject *parent = nullptr);
    ~NotesDialogPresenter() override;

    QCoro::Task<std::optional<bool>> confirmDeleteNote() override;
    QCoro::Task<std::optional<NoteEditorResult>> editNote(Note note, std::optional<NoteEditorRetry> retry) override;
    QCoro::Task<std::optional<QString>> askNewStackName();
    QCoro::Task<std::optional<QString>> askStackRename(NoteStack stack);
    QCoro::Task<std::optional<bool>> confirmDeleteStack();
    QCoro::Task<std::optional<StackSelection>> pickStack(std::optional<qint64> currentStackId, QList<NoteStack> stacks);
    QCoro::Task<std::optional<bool>> confirmReplayOnboarding();

private:
    DeleteConfirmation m_deleteConfirmation;
};

} // namespace quillery
