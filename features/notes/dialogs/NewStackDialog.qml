// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import Quillery.Chrome
import Quillery.Notes.Dialogs

// Asks for the name of a new stack; yields the trimmed name.
DialogCard {
    id: dialog

    title: qsTr("New Stack")
    cardWidth: 400
    maxCardHeight: 300
    primaryLabel: qsTr("Create")
    primaryEnabled: nameState.canSubmit
    onPrimaryTriggered: _handleCreate()
    initialFocusItem: input.field

    function _handleCreate(): void {
        if (nameState.canSubmit)
            dialog.accept(nameState.trimmedText)
    }

    StackNameDialogState {
        id: nameState
        text: input.text
    }

    Item {
        implicitHeight: input.implicitHeight + 40
        width: parent ? parent.width : 0
        DialogTextInput {
            id: input
            anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 20 }
            hint: qsTr("Enter a name for your stack")
            onAccepted: dialog._handleCreate()
        }
    }
}
