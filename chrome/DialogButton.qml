// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quillery.Chrome

// A footer button of a dialog card. The primary one is filled with the accent
// gradient (or red when destructive); while not enabled it turns plain grey,
// keeps the arrow pointer, ignores clicks and is heard as unavailable.
AbstractButton {
    id: button

    property string label
    property bool isPrimary: false
    property bool isDestructive: false
    property bool isEnabled: true
    // A primary button of one colour instead of the accent gradient (blue for
    // an update's download); transparent keeps the gradient.
    property color solidColor: "transparent"
    readonly property bool _solid: isPrimary && solidColor.a > 0

    signal triggered()

    implicitWidth: Math.max(84, labelText.implicitWidth + 32)
    implicitHeight: 34
    hoverEnabled: true
    text: label
    Accessible.role: Accessible.Button
    Accessible.name: label
    enabled: isEnabled

    HoverHandler { cursorShape: button.isEnabled ? Qt.PointingHandCursor : Qt.ArrowCursor }
    onClicked: if (isEnabled) triggered()
    Keys.onReturnPressed: if (isEnabled) triggered()
    Keys.onEnterPressed: if (isEnabled) triggered()
    FocusRing { shown: button.visualFocus; controlRadius: Chrome.radiusMedium }

    background: Rectangle {
        radius: Chrome.radiusMedium
        border.width: button.isPrimary ? 0 : 1
        border.color: Chrome.surfaceBorder
        color: !button.isPrimary ? (button.hovered ? Chrome.hoverFill : Chrome.surface)
             : button._solid ? button.solidColor
             : button.isDestructive ? Chrome.cardDestructive
             : button.isEnabled ? Chrome.accent : Chrome.neutralButton
        Behavior on color { ColorAnimation { duration: Chrome.durationNormal } }

        GradientFill {
            anchors.fill: parent
            radius: parent.radius
            visible: button.isPrimary && !button.isDestructive && !button._solid
            opacity: button.isEnabled ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: Chrome.durationNormal } }
            startColor: Chrome.accent
            endColor: Chrome.accentEnd
        }
    }
    contentItem: Text {
        id: labelText
        text: button.label
        font.family: Chrome.fontFamily
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: Chrome.fontBody
        font.weight: button.isPrimary ? Font.DemiBold : Font.Normal
        color: button.isPrimary ? Chrome.textOnAccent : Chrome.text
    }
}
