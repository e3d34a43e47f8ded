// SPDX-License-Identifier: GPL-3.0-or-later
// Not "pragma ComponentBehavior: Bound": Qt 6.4 cannot make the sheet's
// backdrop (Overlay.modal) of a bound file.
import QtQuick
import QtQuick.Controls
import Quillery.Chrome
import Quillery.Notes.Views

// The composer's attachment sheet: it rises from the bottom edge of the
// window, its top corners rounded, and offers a photo or the removal of the
// draft's attachment.
Popup {
    id: attachmentSheet

    required property NoteInputState inputState

    parent: Overlay.overlay
    modal: true
    // Takes the keyboard, so that Escape lowers it.
    focus: true
    // How far the sheet has risen: 0 below the window's edge, 1 in place.
    // The sheet stands in place and its drawing moves, so the window
    // never has to fit a sheet that is half outside it.
    property real rise: 0
    readonly property real drop: (1 - rise) * height
    width: parent ? parent.width : 0
    // Set outright: left to the popup, the height is taken before the
    // options are laid out and the sheet opens cut short.
    height: implicitContentHeight + topPadding + bottomPadding
    x: 0
    y: parent ? parent.height - height : 0
    padding: 16
    // While up, the pages behind leave the accessibility tree.
    ModalLayer { within: attachmentSheet.contentItem; active: attachmentSheet.visible; name: qsTr("Add Attachment") }
    Overlay.modal: Rectangle { color: Chrome.scrim }
    enter: Transition {
        NumberAnimation { target: attachmentSheet; property: "rise"; from: 0; to: 1; duration: Chrome.durationCalm; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { target: attachmentSheet; property: "rise"; from: 1; to: 0; duration: Chrome.durationNormal; easing.type: Easing.InCubic }
    }
    background: Rectangle {
        color: Chrome.surface
        radius: Chrome.radiusSheet
        transform: Translate { y: attachmentSheet.drop }
        // The bottom corners meet the window's edge square.
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: parent.radius
            color: parent.color
        }
    }
    contentItem: Column {
        spacing: 8
        transform: Translate { y: attachmentSheet.drop }
        Text {
            font.family: Chrome.fontFamily
            text: qsTr("Add Attachment")
            color: Chrome.text
            font.pixelSize: Chrome.fontLarge
            font.weight: Font.DemiBold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        AttachmentOption {
            width: parent.width
            iconName: "images"
            label: qsTr("Photo library")
            onClicked: {
                attachmentSheet.close()
                attachmentSheet.inputState.pickImage()
            }
        }
        AttachmentOption {
            visible: attachmentSheet.inputState.hasAttachment
            width: parent.width
            iconName: "trash-2"
            label: qsTr("Remove attachment")
            isDestructive: true
            onClicked: {
                attachmentSheet.close()
                attachmentSheet.inputState.clearAttachment()
            }
        }
    }
}
