// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Quillery.Chrome

// One sidebar row: icon and label, the accent gradient when selected, and,
// while the pointer is over a row that has them, Rename and Delete.
AbstractButton {
    id: item

    property string iconName
    property string label
    property bool isSelected: false
    property bool hasActions: false
    readonly property bool _isHovered: hoverHandler.hovered

    signal tap()
    signal rename()
    signal remove()

    implicitHeight: 34
    text: label
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.checked: isSelected
    leftInset: 8
    rightInset: 8
    onClicked: tap()

    HoverHandler { id: hoverHandler }

    background: Rectangle {
        radius: 7
        color: item.isSelected ? Chrome.accent : item._isHovered ? Chrome.hoverFill : "transparent"
        gradient: item.isSelected ? selectionGradient : null
        Gradient {
            id: selectionGradient
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Chrome.accent }
            GradientStop { position: 1; color: Chrome.accentEnd }
        }
    }

    contentItem: Item {
        IconImage {
            id: icon
            x: 18
            anchors.verticalCenter: parent.verticalCenter
            width: 15
            height: 15
            sourceSize: Qt.size(15, 15)
            source: Chrome.icon(item.iconName)
            color: item.isSelected ? "white" : Chrome.secondaryText
        }
        Text {
            font.family: Chrome.fontFamily
            anchors { left: icon.right; leftMargin: 9; right: actions.left; rightMargin: 4; verticalCenter: parent.verticalCenter }
            text: item.label
            elide: Text.ElideRight
            maximumLineCount: 1
            color: item.isSelected ? "white" : Chrome.text
            font.pixelSize: 13
            font.weight: item.isSelected ? Font.DemiBold : Font.Normal
        }
        Row {
            id: actions
            anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
            spacing: 2
            visible: item.hasActions && item._isHovered
            width: visible ? implicitWidth : 0
            SidebarActionButton {
                iconName: "pencil"
                tooltip: "Rename"
                isSelected: item.isSelected
                onTriggered: item.rename()
            }
            SidebarActionButton {
                iconName: "trash-2"
                tooltip: "Delete"
                isDestructive: true
                isSelected: item.isSelected
                onTriggered: item.remove()
            }
        }
    }
}
