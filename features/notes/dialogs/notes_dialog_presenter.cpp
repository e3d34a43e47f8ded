// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/dialogs/notes_dialog_presenter.h"

#include "features/notes/dialogs/stack_picker_popover.h"
#include "features/notes/dialogs/note_editor_sheet.h"

namespace quillery {

// Routes the notes screens' dialog requests to whatever draws them. The note editor and the stack
// picker go through helper types that receive this presenter; the other requests go to askName,
// askYesNo or the base class with the kind to show. No method here stores anything between calls.
NotesDialogPresenter::~NotesDialogPresenter() = default;

QCoro::Task<std::optional<bool>> NotesDialogPresenter::confirm(ConfirmDialogRequest request)
{
    // The base is named because an unqualified call would pick this override again and recurse
    // without end.
    return DialogPresenter::confirm(std::move(request));
}

QCoro::Task<std::optional<NoteEditorResult>> NotesDialogPresenter::editNote(Note note)
{
    return NoteEditorSheet::show(this, std::move(note));
}

QCoro::Task<std::optional<QString>> NotesDialogPresenter::askNewStackName()
{
    return askName(kNewStack);
}

QCoro::Task<std::optional<QString>> NotesDialogPresenter::askStackRename(NoteStack stack)
{
    // Only the name travels to the dialog, so the caller must keep the stack's id to apply the
    // answer.
    return askName(kRenameStack, {{QStringLiteral("name"), stack.name}});
}

QCoro::Task<std::optional<bool>> NotesDialogPresenter::confirmDeleteStack()
{
    return askYesNo(kDeleteStack);
}

QCoro::Task<std::optional<StackSelection>> NotesDialogPresenter::pickStack(std::optional<qint64> currentStackId,
                                                                               QList<NoteStack> stacks)
{
    return StackPickerPopover::show(this, currentStackId, std::move(stacks));
}

QCoro::Task<std::optional<bool>> NotesDialogPresenter::confirmDeleteNote()
{
    return askYesNo(kDeleteNote);
}

QCoro::Task<std::optional<bool>> NotesDialogPresenter::confirmReplayOnboarding()
{
    return askYesNo(kReplayOnboarding);
}

} // namespace quillery
