// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Quillery
import QtQuick.Controls

// The page shown while the notes workspace is not part of the build yet: the
// title bar strip with the window drag, and the application name.
Item {
    id: page

    property bool isDark: false

    Rectangle {
        id: titleBar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 52
        color: page.isDark ? "#CC2A2A2A" : "#CCFFFFFF"

        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 1
            color: page.isDark ? "#3A3A3A" : "#E0E0E0"
        }

        Text {
            anchors.centerIn: parent
            text: MyApp.title
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: page.isDark ? "#F2F2F2" : "#1D1D1F"
            Accessible.role: Accessible.TitleBar
            Accessible.name: text
        }

        DragHandler {
            target: null
            onActiveChanged: if (active) WindowChrome.startDragging()
        }
    }
}
