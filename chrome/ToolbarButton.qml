// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Quillery.Chrome

// A small square icon button of the composer; blue on pale blue when active,
// dimmed while held down.
AbstractButton {
    id: button

    property string iconName
    property string tooltip
    property bool isActive: false

    implicitWidth: 32
    implicitHeight: 32
    // Reached with Tab; a click leaves the keyboard where it was (in the field).
    focusPolicy: Qt.TabFocus
    hoverEnabled: true
    text: tooltip
    opacity: pressed ? 0.6 : 1
    Accessible.role: Accessible.Button
    Accessible.name: tooltip
    ToolTip.visible: hovered && tooltip.length > 0
    ToolTip.text: tooltip
    ToolTip.delay: 500
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    FocusRing { shown: button.visualFocus; controlRadius: Chrome.radiusMedium }

    background: Rectangle {
        radius: Chrome.radiusMedium
        color: button.isActive ? Chrome.toolbarActiveFill : Chrome.toolbarFill
    }
    contentItem: Item {
        Icon {
            iconName: button.iconName
            size: Chrome.iconLarge
            anchors.centerIn: parent
            color: button.isActive ? Chrome.activeBlue : Chrome.secondaryText
        }
    }
}
