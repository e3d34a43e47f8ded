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
    focusPolicy: Qt.NoFocus
    hoverEnabled: true
    text: tooltip
    opacity: pressed ? 0.6 : 1
    Accessible.role: Accessible.Button
    Accessible.name: tooltip
    ToolTip.visible: hovered && tooltip.length > 0
    ToolTip.text: tooltip
    ToolTip.delay: 500

    background: Rectangle {
        radius: 8
        color: button.isActive ? "#1A007AFF" : (Chrome.blend("#0A000000", "#14FFFFFF"))
    }
    contentItem: Item {
        IconImage {
            anchors.centerIn: parent
            width: 18
            height: 18
            sourceSize: Qt.size(18, 18)
            source: Chrome.icon(button.iconName)
            color: button.isActive ? Chrome.activeBlue : Chrome.secondaryText
        }
    }
}
