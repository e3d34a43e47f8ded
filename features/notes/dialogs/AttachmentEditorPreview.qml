// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Quillery.Chrome
import Quillery.Data
import Quillery.Notes.Views

// The attachment block of the note editor: the media, then a row naming the
// kind with the Remove / Keep toggle. A marked attachment fades to 40 % and
// its row turns red.
Column {
    id: block

    // AttachmentType.Image, .Audio, or -1 for a kind without a media view.
    property int mediaKind: -1
    property string attachmentPath
    property string kindLabel
    property bool isAttachmentAudio: false
    // A voice note's stored length in milliseconds; -1 when it has none.
    property real durationMs: -1
    property bool isMarkedForRemoval: false

    signal toggleRemoval()

    spacing: 10

    Item {
        width: block.width
        height: image.visible ? image.height : 0
        visible: block.mediaKind === AttachmentType.Image
        opacity: block.isMarkedForRemoval ? 0.4 : 1
        Behavior on opacity { NumberAnimation { duration: Chrome.durationNormal } }

        AttachmentImage {
            id: image
            width: parent.width
            path: block.attachmentPath
            active: block.mediaKind === AttachmentType.Image
            maxHeight: 240
            borderRadius: 12
            cornerColor: Chrome.dialogSurface
            // Grey as well as faded, drawn as a grey copy of the photo, which
            // every renderer draws (the software one draws no shader effects).
            greyed: block.isMarkedForRemoval
        }
    }

    Loader {
        active: block.mediaKind === AttachmentType.Audio
        visible: active
        width: block.width
        opacity: block.isMarkedForRemoval ? 0.4 : 1
        Behavior on opacity { NumberAnimation { duration: Chrome.durationNormal } }
        sourceComponent: VoiceNotePlayer {
            path: block.attachmentPath
            duration: block.durationMs
        }
    }

    Rectangle {
        width: block.width
        height: 56
        radius: Chrome.radiusControl
        color: "transparent"
        border.width: 1
        border.color: block.isMarkedForRemoval ? Chrome.cardDestructive : Chrome.surfaceBorder

        Rectangle {
            id: tile
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 32
            height: 32
            radius: Chrome.radiusMedium
            color: block.isMarkedForRemoval ? Qt.rgba(0.94, 0.27, 0.27, 0.15) : Chrome.hoverFill
            Icon {
                iconName: block.isAttachmentAudio ? "audio-lines" : "image"
                size: Chrome.iconMedium
                anchors.centerIn: parent
                color: block.isMarkedForRemoval ? Chrome.cardDestructive : Chrome.secondaryText
            }
        }
        Column {
            anchors { left: tile.right; leftMargin: 12; right: toggle.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
            Text {
                font.family: Chrome.fontFamily
                text: block.kindLabel
                color: Chrome.text
                font.pixelSize: Chrome.fontBody
                font.weight: Font.Medium
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Text {
                font.family: Chrome.fontFamily
                visible: block.isMarkedForRemoval
                text: qsTr("Will be deleted on save")
                color: Chrome.cardDestructive
                font.pixelSize: Chrome.fontCaption
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
        AbstractButton {
            id: toggle
            anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
            implicitWidth: toggleRow.implicitWidth + 16
            implicitHeight: 30
            hoverEnabled: true
            //: Keep the attachment a save would delete / remove the attachment when saving.
            text: block.isMarkedForRemoval ? qsTr("Keep") : qsTr("Remove")
            Accessible.role: Accessible.Button
            Accessible.name: text
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            onClicked: block.toggleRemoval()
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            FocusRing { shown: parent.visualFocus }
            background: Rectangle { radius: Chrome.radiusSmall; color: toggle.hovered ? Chrome.hoverFill : "transparent" }
            contentItem: Row {
                id: toggleRow
                spacing: 6
                leftPadding: 8
                Icon {
                    iconName: block.isMarkedForRemoval ? "undo-2" : "trash-2"
                    size: Chrome.iconSmall
                    anchors.verticalCenter: parent.verticalCenter
                    color: block.isMarkedForRemoval ? Chrome.keepGreen : Chrome.cardDestructive
                }
                Text {
                    font.family: Chrome.fontFamily
                    anchors.verticalCenter: parent.verticalCenter
                    text: toggle.text
                    font.pixelSize: Chrome.fontBody
                    font.weight: Font.Medium
                    color: block.isMarkedForRemoval ? Chrome.keepGreen : Chrome.cardDestructive
                }
            }
        }
    }
}
