// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Quillery.Chrome

// A small icon button inside a sidebar row. Its click is its own: the row is
// not selected by it.
AbstractButton {
    id: button

    property string iconName
    property string tooltip
    property bool isDestructive: false
    property bool isSelected: false

    signal triggered()

    implicitWidth: 22
    implicitHeight: 22
    hoverEnabled: true
    text: tooltip
    Accessible.role: Accessible.Button
    Accessible.name: tooltip
    ToolTip.visible: hovered
    ToolTip.delay: 500
    ToolTip.text: tooltip
    onClicked: triggered()
    Keys.onReturnPressed: triggered()
    Keys.onEnterPressed: triggered()
    FocusRing { shown: button.visualFocus; controlRadius: Chrome.radiusSmall; inset: true }

    background: Rectangle {
        radius: Chrome.radiusSmall - 1
        color: !button.hovered ? "transparent" : button.isSelected ? Chrome.selectedOnAccentFill : Chrome.hoverFill
    }
    contentItem: Icon {
        iconName: button.iconName
        size: 13
        color: button.isDestructive ? Chrome.cardDestructive : button.isSelected ? Chrome.textOnAccent : Chrome.secondaryText
    }
}
