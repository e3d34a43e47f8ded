// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Quillery.Chrome

// A small borderless icon button for hover actions; red when destructive.
AbstractButton {
    id: button

    property string iconName
    property string tooltip
    property bool isDestructive: false
    property bool _isHovered: hovered

    implicitWidth: 28
    implicitHeight: 24
    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    text: tooltip
    Accessible.role: Accessible.Button
    Accessible.name: tooltip
    ToolTip.visible: _isHovered && tooltip.length > 0
    ToolTip.text: tooltip
    ToolTip.delay: 500

    background: Rectangle {
        radius: Chrome.radiusSmall
        color: Chrome.hoverFill
        opacity: button._isHovered ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: Chrome.durationNormal } }
    }
    contentItem: Item {
        Icon {
            iconName: button.iconName
            size: Chrome.iconMedium
            anchors.centerIn: parent
            color: button.isDestructive ? Chrome.destructive : Chrome.secondaryText
        }
    }
}
