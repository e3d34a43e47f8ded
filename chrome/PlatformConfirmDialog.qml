// SPDX-License-Identifier: GPL-3.0-or-later
// Not "pragma ComponentBehavior: Bound": Qt 6.4 cannot make the backdrop
// (Overlay.modal) of a bound file.
import QtQuick
import QtQuick.Controls
import Quillery.Chrome

// A plain confirmation with the caller's texts: title, message, a grey
// declining text button and the confirming button (red when destructive).
// Both buttons answer at once; the backdrop and Escape answer nothing.
Popup {
    id: dialog

    property DialogRequest request
    property string title: request ? request.args["title"] : ""
    property string message: request ? request.args["message"] : ""
    property string confirmLabel: request ? request.args["confirmLabel"] : qsTr("OK")
    property string cancelLabel: request ? request.args["cancelLabel"] : qsTr("Cancel")
    property bool isDestructive: request ? request.args["isDestructive"] : false

    function answer(value: bool): void {
        if (request)
            request.finish(value)
        close()
    }
    onClosed: if (request) request.finish(null)
    // While up, the pages behind leave the accessibility tree.
    ModalLayer { within: dialog.contentItem; active: dialog.visible; name: dialog.title }

    parent: Overlay.overlay
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0
    width: 320 + leftPadding + rightPadding
    modal: true
    dim: true
    focus: true
    padding: 20
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    Overlay.modal: Rectangle { color: Chrome.scrim }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: Chrome.durationFast }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: Chrome.durationQuick }
    }

    background: Rectangle {
        radius: Chrome.radiusCard
        color: Chrome.surface
        border.color: Chrome.surfaceBorder
    }

    contentItem: Column {
        spacing: 10
        Text {
            font.family: Chrome.fontFamily
            width: parent.width
            text: dialog.title
            color: Chrome.text
            font.pixelSize: Chrome.fontLarge
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            font.family: Chrome.fontFamily
            width: parent.width
            text: dialog.message
            color: Chrome.secondaryText
            font.pixelSize: Chrome.fontSmall
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Item { width: 1; height: 4 }
        Row {
            anchors.right: parent.right
            spacing: 8
            AbstractButton {
                id: cancelButton
                implicitWidth: cancelText.implicitWidth + 24
                implicitHeight: 30
                text: dialog.cancelLabel
                Accessible.role: Accessible.Button
                Accessible.name: text
                contentItem: Text {
                    id: cancelText
                    font.family: Chrome.fontFamily
                    text: cancelButton.text
                    color: Chrome.secondaryText
                    font.pixelSize: Chrome.fontBody
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle { radius: Chrome.radiusSmall; color: cancelButton.hovered ? Chrome.hoverFill : "transparent" }
                onClicked: dialog.answer(false)
                Keys.onReturnPressed: dialog.answer(false)
                Keys.onEnterPressed: dialog.answer(false)
                FocusRing { shown: cancelButton.visualFocus; controlRadius: Chrome.radiusSmall }
            }
            AbstractButton {
                id: confirmButton
                implicitWidth: confirmText.implicitWidth + 28
                implicitHeight: 30
                text: dialog.confirmLabel
                Accessible.role: Accessible.Button
                Accessible.name: text
                contentItem: Text {
                    id: confirmText
                    font.family: Chrome.fontFamily
                    text: confirmButton.text
                    color: Chrome.textOnAccent
                    font.pixelSize: Chrome.fontBody
                    font.weight: Font.Medium
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle {
                    radius: Chrome.radiusSmall
                    color: dialog.isDestructive ? Chrome.confirmDestructive : Chrome.accent
                    opacity: confirmButton.down ? 0.8 : 1
                }
                onClicked: dialog.answer(true)
                Keys.onReturnPressed: dialog.answer(true)
                Keys.onEnterPressed: dialog.answer(true)
                FocusRing { shown: confirmButton.visualFocus; controlRadius: Chrome.radiusSmall }
            }
        }
    }
}
