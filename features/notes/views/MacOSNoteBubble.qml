// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Quillery.Chrome
import Quillery.Data
import Quillery.Notes.Views

// One note: stack chip, text, photo (and later voice note and link card), the
// time with the reply count, and a 32 px column of hover actions beside it.
Item {
    id: bubble

    required property real noteId
    required property string content
    required property bool hasText
    required property string stackLabel
    required property string timestamp
    required property string attachmentType
    required property string attachmentPath
    required property string link

    property AppDatabase database
    // What the actions do; the page that shows the list gives it.
    property NoteActions actions
    property bool showStackLabel: true

    implicitHeight: Math.max(box.height, actionColumn.height) + 8

    NoteBubbleState {
        id: bubbleState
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
                TapHandler { onTapped: if (bubble.actions) bubble.actions.moveToStack(bubble.noteId) }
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
                    visible: bubbleState.replyCount > 0
                    width: 12
                    height: 12
                    sourceSize: Qt.size(12, 12)
                    source: Chrome.icon("message-circle")
                    color: Chrome.secondaryText
                }
                Text {
                    visible: bubbleState.replyCount > 0
                    text: bubbleState.replyCount
                    color: Chrome.secondaryText
                    font.pixelSize: 11
                }
            }
        }
    }

    Column {
        id: actionColumn
        x: box.x + box.width + 4
        y: box.y
        width: 32
        spacing: 0
        opacity: bubbleState.hovered ? 1 : 0
        visible: opacity > 0
        enabled: bubbleState.hovered
        Behavior on opacity { NumberAnimation { duration: 250; easing.type: Easing.InOutQuad } }

        MacOSActionButton {
            visible: bubble.actions !== null && bubble.actions.offersReply
            iconName: "reply"
            tooltip: "Reply"
            onClicked: bubble.actions.reply(bubble.noteId)
        }
        MacOSActionButton {
            visible: bubble.actions !== null && bubble.actions.offersViewThread && bubbleState.replyCount > 0
            iconName: "messages-square"
            tooltip: "View thread"
            onClicked: bubble.actions.viewThread(bubble.noteId)
        }
        MacOSActionButton {
            iconName: "folder"
            tooltip: "Move to stack"
            onClicked: if (bubble.actions) bubble.actions.moveToStack(bubble.noteId)
        }
        MacOSActionButton {
            iconName: "pencil"
            tooltip: "Edit"
            onClicked: if (bubble.actions) bubble.actions.edit(bubble.noteId)
        }
        MacOSActionButton {
            iconName: "trash-2"
            tooltip: "Delete"
            isDestructive: true
            onClicked: if (bubble.actions) bubble.actions.remove(bubble.noteId)
        }
    }
}
