// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Quillery.Chrome

// A bordered push button with an icon and a label. Under the pointer it turns
// accent indigo (150 ms); while busy it shows a spinner and ignores clicks.
AbstractButton {
    id: button

    property string label
    property string iconName
    property bool isDark: Chrome.isDark
    property bool isLoading: false
    // Shown beside the spinner while busy (a long operation's per cent).
    property string progressText
    readonly property bool _isHovered: hovered
    readonly property bool _highlighted: _isHovered && !isLoading

    implicitWidth: Math.max(120, content.implicitWidth + 32)
    implicitHeight: 36
    hoverEnabled: true
    opacity: enabled ? 1 : 0.45
    text: label
    Accessible.role: Accessible.Button
    Accessible.name: label

    // A busy button keeps the arrow pointer and does nothing when clicked.
    HoverHandler { cursorShape: button.isLoading ? Qt.ArrowCursor : Qt.PointingHandCursor }
    onClicked: if (!isLoading) pressedAction()
    Keys.onReturnPressed: if (!isLoading) pressedAction()
    Keys.onEnterPressed: if (!isLoading) pressedAction()
    signal pressedAction()
    FocusRing { shown: button.visualFocus; controlRadius: Chrome.radiusMedium }

    background: Rectangle {
        radius: Chrome.radiusMedium
        color: button._highlighted ? Chrome.accent : Chrome.surface
        border.color: button._highlighted ? Chrome.accent : Chrome.controlBorder
        border.width: 1
        Behavior on color { ColorAnimation { duration: Chrome.durationFast } }
        Behavior on border.color { ColorAnimation { duration: Chrome.durationFast } }
    }

    contentItem: Item {
        Row {
            id: content
            anchors.centerIn: parent
            spacing: 8
            visible: !button.isLoading
            Icon {
                iconName: button.iconName.length > 0 ? button.iconName : ""
                size: Chrome.iconMedium
                visible: button.iconName.length > 0
                anchors.verticalCenter: parent.verticalCenter
                color: button._highlighted ? Chrome.textOnAccent : Chrome.text
            }
            Text {
                font.family: Chrome.fontFamily
                anchors.verticalCenter: parent.verticalCenter
                text: button.label
                color: button._highlighted ? Chrome.textOnAccent : Chrome.text
                font.pixelSize: Chrome.fontBody
                font.weight: Font.Medium
            }
        }
        Row {
            anchors.centerIn: parent
            spacing: 6
            visible: button.isLoading
            BusyIndicator {
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                running: button.isLoading
                visible: running
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                font.family: Chrome.fontFamily
                visible: button.progressText.length > 0
                text: button.progressText
                color: Chrome.text
                font.pixelSize: Chrome.fontSmall
            }
        }
    }
}
