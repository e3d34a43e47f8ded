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
            radius: Chrome.radiusSheet
            color: Chrome.chip
            Icon {
                iconName: emptyState.iconName
                size: 28
                anchors.centerIn: parent
                color: Chrome.accent
            }
        }
        Text {
            font.family: Chrome.fontFamily
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: emptyState.title
            color: Chrome.text
            font.pixelSize: Chrome.fontTitle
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
            font.pixelSize: Chrome.fontBody
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
