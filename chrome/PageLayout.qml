// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import Quillery.Chrome

// A full page: the title bar, below it the sidebar (when there is one, it is
// wished for and the page is at least 600 px wide) and the body.
Rectangle {
    id: layout

    property string title
    property list<Item> actions
    property var backAction: null
    property Component sidebar: null
    property bool isSidebarVisible: true
    property var toggleSidebarAction: null
    default property alias body: bodyArea.data

    readonly property bool sidebarShown: sidebar !== null && isSidebarVisible && width >= 600

    color: Chrome.pageBackground

    TitleBar {
        id: titleBar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        z: 1
        title: layout.title
        actions: layout.actions
        backAction: layout.backAction
        hasSidebar: layout.sidebar !== null
        isSidebarVisible: layout.sidebarShown
        toggleSidebarAction: layout.toggleSidebarAction
    }

    Loader {
        id: sidebarArea
        anchors { left: parent.left; top: titleBar.bottom; bottom: parent.bottom }
        active: layout.sidebarShown
        visible: active
        sourceComponent: layout.sidebar
        width: active && item ? item.implicitWidth : 0
    }

    Item {
        id: bodyArea
        anchors { left: sidebarArea.right; right: parent.right; top: titleBar.bottom; bottom: parent.bottom }
    }
}
