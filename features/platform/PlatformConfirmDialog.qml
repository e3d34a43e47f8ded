// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Quillery

// A confirmation card: title, message, Cancel and the confirming button (red
// when destructive). Yields true or false; Escape and the backdrop yield null.
Popup {
    id: dialog

    property int requestId: -1
    property string title
    property string message
    property string confirmLabel: "OK"
    property string cancelLabel: "Cancel"
    property bool isDestructive: false
    property var _answer: null

    signal answered(int requestId, var answer)

    function ask(id, title, message, confirmLabel, cancelLabel, isDestructive) {
        dialog.requestId = id
        dialog.title = title
        dialog.message = message
        dialog.confirmLabel = confirmLabel
        dialog.cancelLabel = cancelLabel
        dialog.isDestructive = isDestructive
        dialog._answer = null
        open()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 360
    modal: true
    padding: 20
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onClosed: answered(requestId, _answer)

    enter: Transition {
        NumberAnimation { property: "scale"; from: 0.9; to: 1; duration: 300; easing.type: Easing.OutCubic }
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 300; easing.type: Easing.OutCubic }
    }

    background: Rectangle {
        radius: 14
        color: Chrome.surface
        border.color: Chrome.surfaceBorder
    }

    contentItem: Column {
        spacing: 12
        Text {
            width: parent.width
            text: dialog.title
            color: Chrome.text
            font.pixelSize: 16
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
        }
        Text {
            width: parent.width
            text: dialog.message
            color: Chrome.secondaryText
            font.pixelSize: 13
            wrapMode: Text.Wrap
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            Button {
                text: dialog.cancelLabel
                Accessible.name: text
                onClicked: {
                    dialog._answer = false
                    dialog.close()
                }
            }
            Button {
                id: confirmButton
                text: dialog.confirmLabel
                Accessible.name: text
                palette.buttonText: "white"
                background: Rectangle {
                    radius: 6
                    color: dialog.isDestructive ? Chrome.destructive : Chrome.accent
                    opacity: confirmButton.down ? 0.8 : 1
                }
                onClicked: {
                    dialog._answer = true
                    dialog.close()
                }
            }
        }
    }
}
