// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/dialogs/notes_dialog_presenter.h"

#include "features/notes/dialogs/stack_picker_popover.h"
#include "features/notes/dialogs/note_editor_sheet.h"

#include <QCoreApplication>

namespace quillery {

NotesDialogPresenter::NotesDialogPresenter(DeleteConfirmation deleteConfirmation, QObject *parent)
    : DialogPresenter(parent)
    , m_deleteConfirmation(deleteConfirmation)
{
}

// Routes the notes screens' dialog requests to whatever draws them. The note editor and the stack
// picker go through helper types that receive this presenter; the other requests go to askName,
// askYesNo or the base class with the kind to show. No method here stores anything between calls.
NotesDialogPresenter::~NotesDialogPresenter() = default;

QCoro::Task<std::optional<NoteEditorResult>> NotesDialogPresenter::editNote(
    Note note, std::optional<NoteEditorRetry> retry)
{
    return NoteEditorSheet::show(this, std::move(note), std::move(retry));
}

QCoro::Task<std::optional<QString>> NotesDialogPresenter::askNewStackName()
{
    return askName(NewStack);
}

QCoro::Task<std::optional<QString>> NotesDialogPresenter::askStackRename(NoteStack stack)
{
    return askName(RenameStack, {{QStringLiteral("name"), stack.name}});
}

QCoro::Task<std::optional<bool>> NotesDialogPresenter::confirmDeleteStack()
{
    return askYesNo(DeleteStack);
}

QCoro::Task<std::optional<StackSelection>> NotesDialogPresenter::pickStack(
    std::optional<qint64> currentStackId, QList<NoteStack> stacks)
{
    return StackPickerPopover::show(this, currentStackId, std::move(stacks));
}

QCoro::Task<std::optional<bool>> NotesDialogPresenter::confirmDeleteNote()
{
    if (m_deleteConfirmation == DeleteConfirmation::Card)
        return askYesNo(DeleteNote);
    return confirm(ConfirmDialogRequest{QCoreApplication::translate("Notes", "Delete Note"),
        QCoreApplication::translate("Notes", "The note and any attachments will be permanently removed."),
        QCoreApplication::translate("Notes", "Delete"), QCoreApplication::translate("Notes", "Cancel"), true});
}

QCoro::Task<std::optional<bool>> NotesDialogPresenter::confirmReplayOnboarding()
{
    return askYesNo(ReplayOnboarding);
}

} // namespace quillery
