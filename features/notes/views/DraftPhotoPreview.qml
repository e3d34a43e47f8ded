// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quillery.Chrome
import Quillery.Data
import Quillery.Notes.Views

// The draft's photo in the composer: it fades in, and out again when it is
// removed or sent, keeping the picture while it fades.
Item {
    id: draftImage

    required property NoteInputState inputState

    readonly property bool wanted: draftImage.inputState.hasAttachment && draftImage.inputState.attachmentType === AttachmentType.Image
    property string shownPath
    onWantedChanged: if (wanted) shownPath = draftImage.inputState.attachmentPath
    Connections {
        target: draftImage.inputState
        function onAttachmentChanged(): void {
            if (draftImage.wanted)
                draftImage.shownPath = draftImage.inputState.attachmentPath
        }
    }
    height: wanted ? preview.implicitHeight : 0
    opacity: wanted ? 1 : 0
    visible: opacity > 0
    clip: true
    Behavior on opacity { NumberAnimation { duration: Chrome.durationCalm } }
    Behavior on height { NumberAnimation { duration: Chrome.durationCalm; easing.type: Easing.OutCubic } }

    AttachmentImage {
        id: preview
        width: Math.min(parent.width, 420)
        active: draftImage.visible
        path: draftImage.shownPath
        maxHeight: 280
        borderRadius: 18
        cornerColor: Chrome.pageBackground
    }
    // Over the picture's own corners, and only once it shows.
    RoundButton {
        visible: preview.isShown
        x: preview.x + preview.pictureRect.x + preview.pictureRect.width - width - 6
        y: preview.pictureRect.y + 6
        width: 28
        height: 28
        icon.source: Chrome.icon("x")
        display: AbstractButton.IconOnly
        text: qsTr("Remove photo")
        Accessible.name: qsTr("Remove photo")
        ToolTip.visible: hovered
        ToolTip.text: qsTr("Remove photo")
        onClicked: draftImage.inputState.clearAttachment()
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        FocusRing { shown: parent.visualFocus }
    }
    Rectangle {
        visible: preview.isShown
        x: preview.x + preview.pictureRect.x + 8
        y: preview.pictureRect.y + preview.pictureRect.height - height - 8
        width: pillRow.implicitWidth + 16
        height: 24
        radius: Chrome.radiusCard
        color: Chrome.photoBadge
        Row {
            id: pillRow
            anchors.centerIn: parent
            spacing: 4
            Icon {
                iconName: "maximize-2"
                size: Chrome.iconTiny
                color: Chrome.textOnAccent
            }
            Text {
                font.family: Chrome.fontFamily
                text: qsTr("Tap to preview")
                color: Chrome.textOnAccent
                font.pixelSize: Chrome.fontCaption
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }
}
