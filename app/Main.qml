// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Quillery
import QtQuick.Controls

// The application frame. Screens fill it; the window buttons float above them
// in the top-left corner that every title bar keeps clear.
Item {
    id: root

    readonly property bool isDark: palette.window.hslLightness < 0.5

    Rectangle {
        anchors.fill: parent
        color: root.isDark ? "#1E1E1E" : "#F5F5F7"
    }

    StartPage {
        anchors.fill: parent
        isDark: root.isDark
    }

    WindowButtons {
        x: 20
        y: 20
        z: 1000
    }
}
