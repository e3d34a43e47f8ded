// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Quillery.Chrome

// A page that cannot do its work: what went wrong, the file it concerns and
// what the user can do, with an optional action (such as trying again).
Item {
    id: errorState

    property string title
    property string advice
    property string path
    property string actionLabel

    signal actionTriggered()

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 460)
        spacing: 12

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 64
            height: 64
            radius: Chrome.radiusSheet
            color: Chrome.failureFill
            Icon {
                iconName: "triangle-alert"
                size: 28
                anchors.centerIn: parent
                color: Chrome.cardDestructive
            }
        }
        Text {
            font.family: Chrome.fontFamily
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: errorState.title
            color: Chrome.text
            font.pixelSize: Chrome.fontTitle
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            font.family: Chrome.fontFamily
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: errorState.advice
            color: Chrome.secondaryText
            font.pixelSize: Chrome.fontBody
            lineHeight: 1.2
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Rectangle {
            visible: errorState.path.length > 0
            width: parent.width
            height: pathText.implicitHeight + 16
            radius: Chrome.radiusMedium
            color: Chrome.hoverFill
            TextEdit {
                id: pathText
                anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 10 }
                text: errorState.path
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.WrapAnywhere
                horizontalAlignment: TextEdit.AlignHCenter
                color: Chrome.text
                font.family: "monospace"
                font.pixelSize: Chrome.fontSmall
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
        BorderedButton {
            visible: errorState.actionLabel.length > 0
            anchors.horizontalCenter: parent.horizontalCenter
            label: errorState.actionLabel
            iconName: "refresh-cw"
            onPressedAction: errorState.actionTriggered()
        }
    }
}
