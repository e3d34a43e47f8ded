// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quillery.Chrome
import Quillery.Data
import Quillery.Notes.Views

// The draft's voice note in the composer, with its length and a button that
// takes it away again.
Rectangle {
    id: voiceDraft

    required property NoteInputState inputState

    visible: voiceDraft.inputState.hasAttachment && voiceDraft.inputState.attachmentType === AttachmentType.Audio
    height: visible ? 56 : 0
    radius: Chrome.radiusCard
    color: Chrome.surface
    border.width: 1
    border.color: Chrome.surfaceBorder

    Rectangle {
        id: waveBadge
        anchors { left: parent.left; leftMargin: 10; verticalCenter: parent.verticalCenter }
        width: 36
        height: 36
        radius: width / 2
        color: Chrome.chip
        Icon {
            iconName: "audio-lines"
            size: Chrome.iconLarge
            anchors.centerIn: parent
            color: Chrome.accent
        }
    }
    Column {
        anchors { left: waveBadge.right; leftMargin: 10; verticalCenter: parent.verticalCenter }
        spacing: 2
        Text {
            font.family: Chrome.fontFamily
            text: qsTr("Voice note ready")
            color: Chrome.text
            font.pixelSize: Chrome.fontBody
            font.weight: Font.DemiBold
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Row {
            spacing: 4
            Icon {
                iconName: "clock"
                size: Chrome.iconTiny
                anchors.verticalCenter: parent.verticalCenter
                color: Chrome.secondaryText
            }
            Text {
                font.family: Chrome.fontFamily
                text: voiceDraft.inputState.attachmentDurationLabel
                color: Chrome.secondaryText
                font.pixelSize: Chrome.fontSmall
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }
    RoundButton {
        anchors { right: parent.right; rightMargin: 10; verticalCenter: parent.verticalCenter }
        width: 28
        height: 28
        icon.source: Chrome.icon("x")
        display: AbstractButton.IconOnly
        text: qsTr("Remove voice note")
        Accessible.name: qsTr("Remove voice note")
        ToolTip.visible: hovered
        ToolTip.text: qsTr("Remove voice note")
        onClicked: voiceDraft.inputState.clearAttachment()
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        FocusRing { shown: parent.visualFocus }
    }
}
