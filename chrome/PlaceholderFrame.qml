// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quillery.Chrome

// A fixed-height frame for content that is loading or failed: its child in
// the middle, or a spinner when it has none.
Rectangle {
    id: frame

    property real borderRadius: 16
    default property alias child: holder.data

    implicitHeight: 160
    radius: borderRadius
    color: Chrome.themeSurfaceContainerHigh
    clip: true

    Item {
        id: holder
        anchors.centerIn: parent
        width: childrenRect.width
        height: childrenRect.height
    }
    BusyIndicator {
        anchors.centerIn: parent
        // A hidden frame (its picture is shown) must not keep asking for frames.
        running: frame.visible && holder.visibleChildren.length === 0
        visible: running
    }
}
