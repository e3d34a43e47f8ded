// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Quillery

// One note: stack chip, text, photo (and later voice note and link card), the
// time with the reply count, and a 32 px column of hover actions beside it.
Item {
    id: bubble

    required property int index
    required property var noteId
    required property string content
    required property bool hasText
    required property string stackLabel
    required property string timestamp
    required property string attachmentType
    required property string attachmentPath
    required property string link

    property AppDatabase database
    property bool showReply: true
    property bool showViewThread: true
    property bool showStackLabel: true

    signal replyRequested(int row)
    signal viewThreadRequested(int row)
    signal moveRequested(int row)
    signal editRequested(int row)
    signal deleteRequested(int row)

    implicitHeight: Math.max(box.height, actions.height) + 8

    NoteBubbleState {
        id: state
        database: bubble.database
        noteId: bubble.noteId
        hovered: rowHover.hovered
    }

    HoverHandler { id: rowHover }

    // Entrance: 300 ms ease-out, from transparent and 10 px lower.
    property real entrance: 0
    Component.onCompleted: entranceAnimation.start()
    NumberAnimation {
        id: entranceAnimation
        target: bubble
        property: "entrance"
        from: 0
        to: 1
        duration: 300
        easing.type: Easing.OutQuad
    }
    opacity: entrance
    transform: Translate { y: (1 - bubble.entrance) * 10 }

    Rectangle {
        id: box
        x: 16
        y: 4
        width: Math.min(560, bubble.width - 16 - 16 - 32 - 8)
        height: column.implicitHeight + 20
        radius: 14
        color: Chrome.surface
        border.color: Chrome.surfaceBorder
        border.width: 1

        Column {
            id: column
            x: 12
            y: 10
            width: parent.width - 24
            spacing: 6

            Rectangle {
                visible: bubble.showStackLabel && bubble.stackLabel.length > 0
                width: chipText.implicitWidth + 16
                height: 20
                radius: 10
                color: Chrome.chip
                Text {
                    id: chipText
                    anchors.centerIn: parent
                    text: bubble.stackLabel
                    color: Chrome.accent
                    font.pixelSize: 11
                    font.weight: Font.Medium
                }
                TapHandler { onTapped: bubble.moveRequested(bubble.index) }
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                Accessible.role: Accessible.Button
                Accessible.name: bubble.stackLabel
            }

            TextEdit {
                visible: bubble.hasText
                width: parent.width
                text: bubble.content
                readOnly: true
                selectByMouse: true
                wrapMode: Text.Wrap
                color: Chrome.text
                font.pixelSize: 14
                textFormat: TextEdit.PlainText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            AttachmentImage {
                visible: bubble.attachmentType === "image" && bubble.attachmentPath.length > 0
                active: visible
                width: parent.width
                path: bubble.attachmentPath
                maxHeight: 320
            }

            Row {
                spacing: 6
                Text {
                    text: bubble.timestamp
                    color: Chrome.secondaryText
                    font.pixelSize: 11
                }
                IconImage {
                    visible: state.replyCount > 0
                    width: 12
                    height: 12
                    sourceSize: Qt.size(12, 12)
                    source: Chrome.icon("message-circle")
                    color: Chrome.secondaryText
                }
                Text {
                    visible: state.replyCount > 0
                    text: state.replyCount
                    color: Chrome.secondaryText
                    font.pixelSize: 11
                }
            }
        }
    }

    Column {
        id: actions
        x: box.x + box.width + 4
        y: box.y
        width: 32
        spacing: 0
        opacity: state.hovered ? 1 : 0
        visible: opacity > 0
        enabled: state.hovered
        Behavior on opacity { NumberAnimation { duration: 250; easing.type: Easing.InOutQuad } }

        MacOSActionButton {
            visible: bubble.showReply
            iconName: "reply"
            tooltip: "Reply"
            onClicked: bubble.replyRequested(bubble.index)
        }
        MacOSActionButton {
            visible: bubble.showViewThread && state.replyCount > 0
            iconName: "messages-square"
            tooltip: "View thread"
            onClicked: bubble.viewThreadRequested(bubble.index)
        }
        MacOSActionButton {
            iconName: "folder"
            tooltip: "Move to stack"
            onClicked: bubble.moveRequested(bubble.index)
        }
        MacOSActionButton {
            iconName: "pencil"
            tooltip: "Edit"
            onClicked: bubble.editRequested(bubble.index)
        }
        MacOSActionButton {
            iconName: "trash-2"
            tooltip: "Delete"
            isDestructive: true
            onClicked: bubble.deleteRequested(bubble.index)
        }
    }
}
