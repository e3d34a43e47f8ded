// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import Quillery.Chrome

// A yes-or-no dialog card: its message, Cancel and the confirming button.
// Confirming yields true; Cancel and the cross shrink the card and yield false.
DialogCard {
    id: dialog

    property string message

    cancelAnswersFalse: true
    onPrimaryTriggered: dialog.accept(true)

    Item {
        implicitHeight: messageText.implicitHeight + 44
        width: parent ? parent.width : 0
        Text {
            id: messageText
            font.family: Chrome.fontFamily
            anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 22 }
            text: dialog.message
            color: Chrome.secondaryText
            font.pixelSize: Chrome.fontMedium
            lineHeight: 1.2
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
