// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quillery.Chrome

// The drawn title bar: 52 px, translucent, a hairline at the bottom. The first
// 78 px stay clear for the window buttons; a drag anywhere else moves the window.
Rectangle {
    id: bar

    property string title
    property list<Item> actions
    property var backAction: null
    property bool hasSidebar: false
    property bool isSidebarVisible: false
    property var toggleSidebarAction: null

    // A drag on the bar moves the window (tests read this).
    readonly property bool isDraggingWindow: windowDrag.active

    height: 52
    color: Chrome.titleBar

    DragHandler {
        id: windowDrag
        target: null
        // A press on a button belongs to the button: the drag never takes it over.
        grabPermissions: PointerHandler.TakeOverForbidden
        onActiveChanged: if (active) Services.window.startDragging()
    }

    Rectangle {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 1
        color: Chrome.hairline
    }

    Row {
        id: leading
        anchors { left: parent.left; leftMargin: 78; verticalCenter: parent.verticalCenter }
        spacing: 4

        TitleBarButton {
            visible: bar.hasSidebar && bar.toggleSidebarAction !== null
            iconName: bar.isSidebarVisible ? "panel-left" : "panel-right"
            tooltip: bar.isSidebarVisible ? qsTr("Hide sidebar") : qsTr("Show sidebar")
            onClicked: bar.toggleSidebarAction()
        }
        TitleBarButton {
            visible: bar.backAction !== null
            iconName: "chevron-left"
            tooltip: qsTr("Back")
            onClicked: bar.backAction()
        }
    }

    Row {
        id: trailing
        anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
        spacing: 4
        children: bar.actions
    }

    // Centred in the room between the two rows of buttons, on either side.
    Text {
        font.family: Chrome.fontFamily
        anchors { left: leading.right; right: trailing.left; leftMargin: 8; rightMargin: 8; verticalCenter: parent.verticalCenter }
        horizontalAlignment: Text.AlignHCenter
        text: bar.title
        elide: Text.ElideRight
        color: Chrome.text
        font.pixelSize: Chrome.fontBody
        font.weight: Font.DemiBold
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
}
