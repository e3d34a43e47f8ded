// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Quillery.Chrome

// The thread's root note: "Original Note", its time, and its text, a long
// one collapsed behind "Show more". Photos and voice notes are not repeated.
Rectangle {
    id: header

    property string timestamp
    property bool hasText: false
    property string text
    property bool isLong: false
    property bool isExpanded: false

    signal toggleExpanded()

    implicitHeight: column.implicitHeight + 28
    color: Chrome.blend("#FAFAFC", "#252527")

    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Chrome.hairline }

    Column {
        id: column
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 20; topMargin: 14 }
        spacing: 8

        Item {
            width: parent.width
            height: 20
            IconImage {
                id: icon
                anchors.verticalCenter: parent.verticalCenter
                sourceSize: Qt.size(14, 14)
                source: Chrome.icon("message-circle")
                color: Chrome.accent
            }
            Text {
                font.family: Chrome.fontFamily
                anchors { left: icon.right; leftMargin: 6; verticalCenter: parent.verticalCenter }
                text: "Original Note"
                color: Chrome.secondaryText
                font.pixelSize: 12
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                font.family: Chrome.fontFamily
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                text: header.timestamp
                color: Chrome.secondaryText
                font.pixelSize: 11
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        TextEdit {
            font.family: Chrome.fontFamily
            width: parent.width
            visible: header.hasText
            text: header.text
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            color: Chrome.text
            font.pixelSize: 14
            textFormat: TextEdit.PlainText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        AbstractButton {
            id: toggle
            visible: header.hasText && header.isLong
            implicitWidth: toggleText.implicitWidth
            implicitHeight: 20
            text: header.isExpanded ? "Show less" : "Show more"
            Accessible.role: Accessible.Button
            Accessible.name: text
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            onClicked: header.toggleExpanded()
            contentItem: Text {
                id: toggleText
                font.family: Chrome.fontFamily
                text: toggle.text
                color: Chrome.accent
                font.pixelSize: 12
                font.weight: Font.Medium
            }
            background: null
        }
    }
}
