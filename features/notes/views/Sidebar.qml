// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Quillery.Chrome
import Quillery.Notes.Views

// The notes page's navigator: the timeline, every stack, and New Stack. It
// owns no data; it reports clicks to the page.
Rectangle {
    id: sidebar

    property StackListModel stacks
    property bool timelineSelected: true

    signal stackSelected(real stackId)
    signal timelineClicked()
    signal createStack()
    signal renameStack(real stackId)
    signal deleteStack(real stackId)

    implicitWidth: 200
    color: Chrome.sidebarBackground

    Rectangle {
        anchors { top: parent.top; bottom: parent.bottom; right: parent.right }
        width: 1
        color: Chrome.hairline
    }

    Column {
        id: top
        anchors { left: parent.left; right: parent.right; top: parent.top; rightMargin: 1 }
        topPadding: 14
        spacing: 2

        Text {
            font.family: Chrome.fontFamily
            anchors.left: parent.left
            anchors.leftMargin: 16
            height: 24
            //: The sidebar's heading over the stacks, in capitals.
            text: qsTr("STACKS")
            color: Chrome.secondaryText
            font.pixelSize: Chrome.fontCaption
            font.weight: Font.DemiBold
            font.letterSpacing: 0.6
            verticalAlignment: Text.AlignVCenter
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        SidebarItem {
            emphasised: true
            width: parent.width
            iconName: "clock"
            label: qsTr("Timeline")
            isSelected: sidebar.timelineSelected
            onTap: sidebar.timelineClicked()
        }
        Item {
            width: parent.width
            height: 13
            Rectangle { anchors.centerIn: parent; width: parent.width - 24; height: 1; color: Chrome.hairline }
        }
    }

    ListView {
        id: stackList
        anchors { left: parent.left; right: parent.right; top: top.bottom; bottom: newStack.top; rightMargin: 1 }
        clip: true
        spacing: 2
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        model: sidebar.stacks
        Accessible.role: Accessible.List
        Accessible.name: qsTr("Stacks")

        delegate: SidebarItem {
            emphasised: true
            required property real stackId
            required property string name
            required property bool selected
            width: stackList.width
            isSelected: selected
            iconName: "folder"
            label: name
            hasActions: true
            onTap: sidebar.stackSelected(stackId)
            onRename: sidebar.renameStack(stackId)
            onRemove: sidebar.deleteStack(stackId)
        }
    }

    AbstractButton {
        id: newStack
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 10; rightMargin: 11 }
        height: 36
        text: qsTr("New Stack")
        Accessible.role: Accessible.Button
        Accessible.name: text
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        onClicked: sidebar.createStack()
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        FocusRing { shown: parent.visualFocus }
        background: Rectangle {
            radius: Chrome.radiusMedium
            color: "transparent"
            border.width: 1
            border.color: Chrome.hairline
        }
        contentItem: Item {
            Row {
                anchors.centerIn: parent
                spacing: 6
                Icon {
                    iconName: "plus"
                    size: Chrome.iconSmall
                    anchors.verticalCenter: parent.verticalCenter
                    color: Chrome.accent
                }
                Text {
                    font.family: Chrome.fontFamily
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("New Stack")
                    color: Chrome.accent
                    font.pixelSize: Chrome.fontBody
                    font.weight: Font.Medium
                }
            }
        }
    }
}
