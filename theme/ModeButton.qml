// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Quillery.Chrome

// One segment of the appearance mode selector: raised when selected, a
// light fill under the pointer otherwise.
AbstractButton {
    id: button

    property string iconName
    property string label
    property bool isSelected: false
    property int position: SegmentShape.ButtonPosition.Center

    implicitHeight: 56
    hoverEnabled: true
    text: label
    checkable: false
    Accessible.role: Accessible.RadioButton
    Accessible.name: label
    Accessible.checkable: true
    Accessible.checked: isSelected
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    FocusRing { shown: button.visualFocus; controlRadius: Chrome.radiusSmall; inset: true }

    background: Item {
        Rectangle {
            anchors.fill: parent
            anchors.margins: 3
            radius: Chrome.radiusSmall
            color: button.isSelected ? Chrome.surface : (button.hovered ? Chrome.hoverFill : "transparent")
            border.color: button.isSelected ? Chrome.surfaceBorder : "transparent"
            Behavior on color { ColorAnimation { duration: Chrome.durationFast } }
            layer.enabled: button.isSelected
        }
        Rectangle {
            // The raised card's shadow line.
            visible: button.isSelected
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 4 }
            height: 1
            color: Chrome.thumbShadow
        }
    }
    contentItem: Column {
        spacing: 4
        topPadding: 8
        Icon {
            iconName: button.iconName
            size: Chrome.iconLarge
            anchors.horizontalCenter: parent.horizontalCenter
            color: button.isSelected ? Chrome.text : Chrome.secondaryText
        }
        Text {
            font.family: Chrome.fontFamily
            anchors.horizontalCenter: parent.horizontalCenter
            text: button.label
            color: button.isSelected ? Chrome.text : Chrome.secondaryText
            font.pixelSize: Chrome.fontSmall
            font.weight: button.isSelected ? Font.DemiBold : Font.Normal
        }
    }
}
