// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quillery.Chrome

// An icon action in the title bar; its tooltip is also its accessible name.
ToolButton {
    id: button

    property string iconName
    property string tooltip

    implicitWidth: 32
    implicitHeight: 32
    icon.source: Chrome.icon(iconName)
    icon.width: 18
    icon.height: 18
    icon.color: Chrome.text
    display: AbstractButton.IconOnly
    text: tooltip
    // Reached with Tab; a click leaves the keyboard where it was.
    focusPolicy: Qt.TabFocus
    hoverEnabled: true
    ToolTip.visible: hovered && tooltip.length > 0
    ToolTip.text: tooltip
    ToolTip.delay: 500
    Accessible.name: tooltip
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    FocusRing { shown: button.visualFocus; controlRadius: Chrome.radiusMedium }
}
