// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Quillery.Chrome

// One row of a sidebar: icon and label. A selected row is highlighted: in the
// accent gradient with white text when `emphasised` (the notes page's stacks),
// or in the hover fill with the icon in the theme's primary colour (the
// settings' sections). A row with `hasActions` shows Rename and Delete while
// the pointer is over it, or while the keyboard is on it or on them (Tab
// moves from the row to Rename and Delete). `compact` rows are as wide as their content, for a
// row of them (a narrow window's tabs).
AbstractButton {
    id: item

    property string iconName
    property string label
    property bool isSelected: false
    property bool emphasised: false
    property bool hasActions: false
    property bool compact: false
    readonly property bool _isHovered: hoverHandler.hovered
    readonly property bool _keyboardOn: item.visualFocus || (actions.item !== null && actions.item.holdsFocus)
    readonly property bool _showsActions: item.hasActions && (item._isHovered || item._keyboardOn)
    readonly property bool _onAccent: item.emphasised && item.isSelected

    signal tap()
    signal rename()
    signal remove()

    implicitWidth: compact ? implicitContentWidth + leftInset + rightInset + 20 : 200
    implicitHeight: emphasised ? 34 : 32
    hoverEnabled: true
    text: label
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.checked: isSelected
    leftInset: emphasised ? 8 : 0
    rightInset: emphasised ? 8 : 0
    onClicked: tap()
    Keys.onReturnPressed: tap()
    Keys.onEnterPressed: tap()

    HoverHandler { id: hoverHandler }

    background: Rectangle {
        radius: item.emphasised ? 7 : 6
        FocusRing {
            shown: item.visualFocus
            controlRadius: parent.radius
            inset: true
        }
        color: item._onAccent ? Chrome.accent
             : item.isSelected || (item.emphasised && item._isHovered) ? Chrome.hoverFill : "transparent"
        GradientFill {
            anchors.fill: parent
            visible: item._onAccent
            radius: parent.radius
            startColor: Chrome.accent
            endColor: Chrome.accentEnd
        }
    }

    contentItem: Item {
        implicitWidth: icon.width + 8 + labelText.implicitWidth + (item.compact ? 10 : 0)
        IconImage {
            id: icon
            anchors { left: parent.left; leftMargin: item.emphasised ? 18 : 10; verticalCenter: parent.verticalCenter }
            width: item.emphasised ? 15 : 16
            height: width
            sourceSize.width: width
            sourceSize.height: height
            source: Chrome.icon(item.iconName)
            color: item._onAccent ? Chrome.textOnAccent : item.isSelected && !item.emphasised ? Chrome.themePrimary : Chrome.secondaryText
        }
        Text {
            id: labelText
            font.family: Chrome.fontFamily
            anchors { left: icon.right; leftMargin: item.emphasised ? 9 : 8; right: actions.left; rightMargin: 4; verticalCenter: parent.verticalCenter }
            text: item.label
            // Beside the icon, whichever side that is.
            horizontalAlignment: Text.AlignLeft
            elide: item.compact ? Text.ElideNone : Text.ElideRight
            maximumLineCount: 1
            color: item._onAccent ? Chrome.textOnAccent : item.isSelected || item.emphasised ? Chrome.text : Chrome.secondaryText
            font.pixelSize: Chrome.fontBody
            font.weight: item._onAccent ? Font.DemiBold : item.isSelected ? Font.Medium : Font.Normal
        }
        // Made the first time the pointer comes: a sidebar of many stacks
        // would otherwise make two buttons for every row it scrolls past.
        Loader {
            id: actions
            anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
            visible: item._showsActions
            width: visible && status === Loader.Ready ? implicitWidth : 0
            source: item._showsActions || status === Loader.Ready
                    ? "qrc:/qt/qml/Quillery/Chrome/SidebarRowActions.qml" : ""
            Binding { target: actions.item; property: "onAccent"; value: item._onAccent; when: actions.item !== null }
            Connections {
                target: actions.item
                function onRename(): void { item.rename() }
                function onRemove(): void { item.remove() }
            }
        }
    }
}
