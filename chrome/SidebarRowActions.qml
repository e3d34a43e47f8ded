// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import Quillery.Chrome

// Rename and Delete of a sidebar row, shown while the pointer or the keyboard
// is on it.
Row {
    id: actions

    property bool onAccent: false
    readonly property bool holdsFocus: renameButton.activeFocus || deleteButton.activeFocus

    signal rename()
    signal remove()

    spacing: 2

    SidebarActionButton {
        id: renameButton
        iconName: "pencil"
        tooltip: qsTr("Rename")
        isSelected: actions.onAccent
        onTriggered: actions.rename()
    }
    SidebarActionButton {
        id: deleteButton
        iconName: "trash-2"
        tooltip: qsTr("Delete")
        isDestructive: true
        isSelected: actions.onAccent
        onTriggered: actions.remove()
    }
}
