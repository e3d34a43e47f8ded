// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quillery.Chrome
import Quillery.Data
import Quillery.Notes.Views

// The notes a composer sent that the store has not taken yet, drawn dimmed
// with a clock, and those it could not take, with what can be done about them.
Column {
    id: pending

    required property NoteInputState inputState

    spacing: 6

    Repeater {
        model: pending.inputState.outbox
        delegate: Rectangle {
            id: row

            required property var draftId
            required property string text
            required property int attachmentType
            required property bool shown
            required property bool failed

            readonly property string _summary: text.length > 0 ? text
                : attachmentType === AttachmentType.Image ? qsTr("Photo")
                : attachmentType === AttachmentType.Audio ? qsTr("Voice note") : ""

            visible: shown
            width: pending.width
            height: visible ? content.implicitHeight + 16 : 0
            radius: Chrome.radiusBubble
            color: Chrome.surface
            border.color: failed ? Chrome.destructive : Chrome.surfaceBorder
            border.width: 1

            Accessible.role: Accessible.ListItem
            Accessible.name: failed ? qsTr("Not saved: %1").arg(_summary) : qsTr("Waiting to be saved: %1").arg(_summary)

            Row {
                id: content
                anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 10 }
                spacing: 8

                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    iconName: row.failed ? "triangle-alert" : "clock"
                    size: Chrome.iconSmall
                    color: row.failed ? Chrome.destructive : Chrome.secondaryText
                }
                Column {
                    width: content.width - 16 - content.spacing * 3 - actions.width
                    anchors.verticalCenter: parent.verticalCenter
                    Text {
                        width: parent.width
                        font.family: Chrome.fontFamily
                        font.pixelSize: Chrome.fontBody
                        color: Chrome.text
                        opacity: row.failed ? 1 : 0.55
                        text: row._summary
                        elide: Text.ElideRight
                        maximumLineCount: 2
                        wrapMode: Text.Wrap
                        textFormat: Text.PlainText
                    }
                    Text {
                        font.family: Chrome.fontFamily
                        font.pixelSize: Chrome.fontCaption
                        color: row.failed ? Chrome.destructive : Chrome.secondaryText
                        text: row.failed ? qsTr("Not saved") : qsTr("Waiting to be saved…")
                    }
                }
                Row {
                    id: actions
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    visible: row.failed
                    width: visible ? implicitWidth : 0
                    ToolbarButton {
                        iconName: "rotate-ccw"
                        tooltip: qsTr("Restore draft")
                        onClicked: pending.inputState.restoreDraft(row.draftId)
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                        FocusRing { shown: parent.visualFocus }
                    }
                    ToolbarButton {
                        iconName: "refresh-cw"
                        tooltip: qsTr("Try again")
                        onClicked: pending.inputState.outbox.retry(row.draftId)
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                        FocusRing { shown: parent.visualFocus }
                    }
                }
            }
        }
    }
}
