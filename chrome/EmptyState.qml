// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.impl
import Quillery.Chrome

// An empty list: a glyph tile (a document unless told), a title and a short message, centred.
Item {
    id: emptyState

    property string title
    property string message
    property string iconName: "file-text"

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 360)
        spacing: 10

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 64
            height: 64
            radius: 16
            color: Chrome.chip
            IconImage {
                anchors.centerIn: parent
                width: 28
                height: 28
                sourceSize: Qt.size(28, 28)
                source: Chrome.icon(emptyState.iconName)
                color: Chrome.accent
            }
        }
        Text {
            font.family: Chrome.fontFamily
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: emptyState.title
            color: Chrome.text
            font.pixelSize: 17
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            font.family: Chrome.fontFamily
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: emptyState.message
            color: Chrome.secondaryText
            font.pixelSize: 13
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
