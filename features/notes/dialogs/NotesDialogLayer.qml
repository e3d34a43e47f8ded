// SPDX-License-Identifier: GPL-3.0-or-later
// Not "pragma ComponentBehavior: Bound": the components declared here are
// made by other components (a Loader, a page stack, a dialog layer), which a
// bound component does not allow.
import QtQuick
import Quillery.Chrome
import Quillery.Notes.Dialogs

// Draws the dialogs of a notes screen's presenter: the stack dialogs and
// picker, the note editor and the confirmation cards (and the plain
// confirmation every layer draws).
DialogLayer {
    components: ({
        [NotesDialogPresenter.NoteEditor]: editorComponent,
        [NotesDialogPresenter.NewStack]: newStackComponent,
        [NotesDialogPresenter.RenameStack]: renameStackComponent,
        [NotesDialogPresenter.DeleteStack]: deleteStackComponent,
        [NotesDialogPresenter.StackPicker]: pickerComponent,
        [NotesDialogPresenter.DeleteNote]: deleteNoteComponent,
        [NotesDialogPresenter.ReplayOnboarding]: replayComponent
    })

    Component { id: editorComponent; NoteEditorDialog {} }
    Component { id: newStackComponent; NewStackDialog {} }
    Component { id: renameStackComponent; RenameStackDialog {} }
    Component { id: deleteStackComponent; DeleteStackDialog {} }
    Component { id: pickerComponent; StackPickerPopover {} }
    Component { id: deleteNoteComponent; DeleteNoteDialog {} }
    Component { id: replayComponent; ReplayOnboardingDialog {} }
}
