// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Quillery.Chrome

// One option of the attachment sheet: an icon tile and the label, a fill
// under the pointer and a pointing hand; a click anywhere on the row chooses it.
AbstractButton {
    id: option

    property string iconName
    property string label
    property bool isDestructive: false
    readonly property bool _isHovered: hovered

    implicitHeight: 48
    hoverEnabled: true
    text: label
    Accessible.role: Accessible.Button
    Accessible.name: label

    HoverHandler { cursorShape: Qt.PointingHandCursor }
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    FocusRing { shown: option.visualFocus; controlRadius: Chrome.radiusControl }

    background: Rectangle {
        radius: Chrome.radiusControl
        color: option._isHovered ? Chrome.hoverFill : "transparent"
        Behavior on color { ColorAnimation { duration: Chrome.durationFast } }
    }
    contentItem: Row {
        spacing: 12
        leftPadding: 8
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 32
            height: 32
            radius: Chrome.radiusMedium
            color: option.isDestructive ? Qt.rgba(1, 0.23, 0.19, 0.12) : Chrome.chip
            Icon {
                iconName: option.iconName
                size: Chrome.iconMedium
                anchors.centerIn: parent
                color: option.isDestructive ? Chrome.destructive : Chrome.accent
            }
        }
        Text {
            font.family: Chrome.fontFamily
            anchors.verticalCenter: parent.verticalCenter
            text: option.label
            color: option.isDestructive ? Chrome.destructive : Chrome.text
            font.pixelSize: Chrome.fontMedium
        }
    }
}
