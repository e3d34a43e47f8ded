// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Quillery.Chrome

// A row of a settings sidebar: icon and label; the selected row is
// highlighted, its icon in the theme's primary colour.
AbstractButton {
    id: item

    property string iconName
    property string label
    property bool isSelected: false
    // As wide as its icon and label, for a row of them (a narrow window's tabs).
    property bool compact: false

    implicitWidth: compact ? implicitContentWidth + 20 : 200
    implicitHeight: 32
    hoverEnabled: true
    text: label
    Accessible.role: Accessible.Button
    Accessible.name: label

    background: Rectangle {
        radius: 6
        color: item.isSelected ? Chrome.hoverFill : "transparent"
    }
    contentItem: Row {
        leftPadding: 10
        rightPadding: item.compact ? 10 : 0
        spacing: 8
        IconImage {
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            sourceSize: Qt.size(16, 16)
            source: Chrome.icon(item.iconName)
            color: item.isSelected ? Chrome.themePrimary : Chrome.secondaryText
        }
        Text {
            font.family: Chrome.fontFamily
            anchors.verticalCenter: parent.verticalCenter
            text: item.label
            color: item.isSelected ? Chrome.text : Chrome.secondaryText
            font.pixelSize: 13
            font.weight: item.isSelected ? Font.Medium : Font.Normal
        }
    }
}
