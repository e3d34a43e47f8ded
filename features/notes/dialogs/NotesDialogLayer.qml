// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Quillery.Chrome
import Quillery.Notes.Dialogs

// Draws the dialogs of a notes screen's presenter: the stack dialogs and
// picker, the note editor and the confirmation cards (and the plain
// confirmation every layer draws).
DialogLayer {
    dialogs: ({
        [NotesDialogPresenter.NoteEditor]: "qrc:/qt/qml/Quillery/Notes/Dialogs/NoteEditorDialog.qml",
        [NotesDialogPresenter.NewStack]: "qrc:/qt/qml/Quillery/Notes/Dialogs/NewStackDialog.qml",
        [NotesDialogPresenter.RenameStack]: "qrc:/qt/qml/Quillery/Notes/Dialogs/RenameStackDialog.qml",
        [NotesDialogPresenter.DeleteStack]: "qrc:/qt/qml/Quillery/Notes/Dialogs/DeleteStackDialog.qml",
        [NotesDialogPresenter.StackPicker]: "qrc:/qt/qml/Quillery/Notes/Dialogs/StackPickerPopover.qml",
        [NotesDialogPresenter.DeleteNote]: "qrc:/qt/qml/Quillery/Notes/Dialogs/DeleteNoteDialog.qml",
        [NotesDialogPresenter.ReplayOnboarding]: "qrc:/qt/qml/Quillery/Notes/Dialogs/ReplayOnboardingDialog.qml"
    })
}
