// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Quillery.Chrome

// One font on offer: its name and a sample line, both set in that font
// whatever font the application uses; the selected card has an indigo border
// and a check mark.
AbstractButton {
    id: card

    property string fontId
    property string label
    property bool isSelected: false

    implicitHeight: Math.max(72, column.implicitHeight + 28)
    hoverEnabled: true
    text: label
    Accessible.role: Accessible.RadioButton
    Accessible.name: label
    Accessible.checkable: true
    Accessible.checked: isSelected
    // The sample line the card draws in its font.
    Accessible.description: sample.text
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    FocusRing { shown: card.visualFocus; controlRadius: Chrome.radiusControl }

    background: Rectangle {
        radius: Chrome.radiusControl
        color: !card.isSelected && card.hovered ? Chrome.hoverFill : Chrome.surface
        border.width: card.isSelected ? 2 : 1
        border.color: card.isSelected ? Chrome.accent : Chrome.surfaceBorder
        Behavior on color { ColorAnimation { duration: Chrome.durationFast } }
    }
    contentItem: Item {
        implicitHeight: column.implicitHeight
        Column {
            id: column
            anchors { left: parent.left; right: check.left; leftMargin: 16; rightMargin: 8; verticalCenter: parent.verticalCenter }
            spacing: 4
            Text {
                objectName: "fontLabel"
                width: parent.width
                text: card.label
                color: Chrome.text
                font.family: card.label
                font.pixelSize: Chrome.fontTitle
                font.weight: Font.DemiBold
                elide: Text.ElideRight
            }
            Text {
                id: sample
                objectName: "fontSample"
                width: parent.width
                text: qsTr("The quick brown fox jumps over the lazy dog")
                color: Chrome.secondaryText
                font.family: card.label
                font.pixelSize: Chrome.fontBody
                elide: Text.ElideRight
            }
        }
        Icon {
            id: check
            iconName: "circle-check"
            size: Chrome.iconLarge
            anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
            color: Chrome.accent
            visible: card.isSelected
        }
    }
}
