// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import Quillery.Chrome
import Quillery.Notes.Dialogs

// Asks for a new name of a stack; yields the trimmed name when it differs
// from the stored one.
DialogCard {
    id: dialog

    property string stackName: request ? request.args["name"] : ""

    title: qsTr("Rename Stack")
    cardWidth: 400
    maxCardHeight: 300
    primaryLabel: qsTr("Save")
    primaryEnabled: nameState.canSubmit
    onPrimaryTriggered: _handleSave()
    initialFocusItem: input.field

    function _handleSave(): void {
        if (nameState.canSubmit)
            dialog.accept(nameState.trimmedText)
    }

    StackNameDialogState {
        id: nameState
        currentName: dialog.stackName
        text: input.text
    }

    Item {
        implicitHeight: input.implicitHeight + 40
        width: parent ? parent.width : 0
        DialogTextInput {
            id: input
            anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 20 }
            hint: qsTr("Enter a new name for your stack")
            text: dialog.stackName
            Component.onCompleted: field.selectAll()
            onAccepted: dialog._handleSave()
        }
    }
}
