// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quillery.Chrome

// The outlined one-line field of the stack dialogs. It takes the keyboard
// focus when its dialog opens.
Rectangle {
    id: box

    property alias text: field.text
    property string hint
    // What a screen reader names the field: its hint, unless a label says more.
    property string accessibleName: hint
    readonly property alias field: field

    signal accepted()

    implicitHeight: 40
    radius: Chrome.radiusMedium
    color: Chrome.surface
    border.width: field.activeFocus ? 2 : 1
    border.color: field.activeFocus ? Chrome.accent : Chrome.surfaceBorder

    TextField {
        id: field
        objectName: "dialogField"
        font.family: Chrome.fontFamily
        anchors.fill: parent
        anchors.margins: 2
        focus: true
        placeholderText: box.hint
        placeholderTextColor: Chrome.secondaryText
        color: Chrome.text
        font.pixelSize: Chrome.fontMedium
        background: null
        selectByMouse: true
        Accessible.name: box.accessibleName
        onAccepted: box.accepted()
    }
}
