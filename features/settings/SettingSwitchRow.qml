// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quillery.Chrome

// One switch of the settings in its card: what it does, a line on why, and
// the switch, which always shows what is stored.
Rectangle {
    id: card

    required property string title
    required property string explanation
    // What is stored; toggled() asks to store the other value.
    required property bool stored
    property alias switchName: toggle.objectName
    signal toggled(bool checked)

    height: row.implicitHeight + 28
    radius: Chrome.radiusControl
    color: Chrome.surface
    border.color: Chrome.surfaceBorder

    Row {
        id: row
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; leftMargin: 16; rightMargin: 16 }
        spacing: 12
        Column {
            width: row.width - toggle.width - row.spacing
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Text {
                font.family: Chrome.fontFamily
                width: parent.width
                text: card.title
                color: Chrome.text
                font.pixelSize: Chrome.fontMedium
                font.weight: Font.Medium
            }
            Text {
                font.family: Chrome.fontFamily
                width: parent.width
                text: card.explanation
                color: Chrome.secondaryText
                font.pixelSize: Chrome.fontSmall
                wrapMode: Text.Wrap
            }
        }
        Switch {
            id: toggle
            anchors.verticalCenter: parent.verticalCenter
            checked: card.stored
            Accessible.name: card.title
            onToggled: {
                card.toggled(checked)
                // Back to what is stored, also when storing failed.
                checked = Qt.binding(() => card.stored)
            }
        }
    }
}
