// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import Quillery.Chrome

// Files and text dropped anywhere over the page go to its composer: a photo
// or a sound becomes the draft's attachment, text and links go into the
// field. While something is dragged over it, the page says so.
DropArea {
    id: area

    // The page's NoteInput.
    property Item destination

    onDropped: (drop) => {
        area.destination.takeDrop(drop.hasUrls ? drop.urls : [], drop.hasText ? drop.text : "")
        drop.accept(Qt.CopyAction)
    }

    Rectangle {
        objectName: "dropOverlay"
        anchors.fill: parent
        anchors.margins: 8
        visible: area.containsDrag
        radius: Chrome.radiusCard
        color: Qt.rgba(Chrome.accent.r, Chrome.accent.g, Chrome.accent.b, 0.12)
        border.color: Chrome.accent
        border.width: 2
        Accessible.role: Accessible.StaticText
        Accessible.name: overlayText.text

        Text {
            id: overlayText
            anchors.centerIn: parent
            font.family: Chrome.fontFamily
            text: qsTr("Drop to attach")
            color: Chrome.accent
            font.pixelSize: Chrome.fontHeadline
            font.bold: true
            Accessible.ignored: true
        }
    }
}
