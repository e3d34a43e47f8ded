// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import Quillery.Chrome

// Where the keyboard is: a 2 px accent ring around the control it moved to,
// a pixel clear of the control's edge. Inside a list that clips its rows the
// ring sits just inside the row (`inset`). A control shows it for focus that
// came from the keyboard only (Tab, Shift+Tab, a shortcut, the arrows of a
// list), never after a click.
Rectangle {
    id: ring

    // The control it marks: the item it is declared in, which it surrounds.
    readonly property Item target: parent
    property bool shown: target !== null && target.activeFocus
    property real controlRadius: Chrome.radiusMedium
    property bool inset: false
    readonly property real _offset: inset ? -1 : Chrome.focusRingWidth + 1

    anchors.fill: parent
    anchors.margins: -_offset
    radius: controlRadius > 0 ? Math.max(0, controlRadius + _offset) : 0
    color: "transparent"
    border.color: Chrome.focusRing
    border.width: Chrome.focusRingWidth
    visible: shown && target !== null && target.visible
    z: 1000
    Accessible.ignored: true
}
