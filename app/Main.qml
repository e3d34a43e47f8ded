// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Quillery

// The application frame. Screens fill it; toasts float over them, and the
// window buttons sit in the top-left corner that every title bar keeps clear.
Item {
    id: root

    readonly property bool isDark: palette.window.hslLightness < 0.5
    onIsDarkChanged: Chrome.isDark = isDark
    Component.onCompleted: Chrome.isDark = isDark

    Rectangle {
        anchors.fill: parent
        color: Chrome.pageBackground
    }

    NotesPage {
        id: notesPage
        anchors.fill: parent
        focus: true
        database: MyApp.database
    }

    ToastLayer {
        anchors.fill: parent
        z: 900
    }

    WindowButtons {
        x: 20
        y: 20
        z: 1000
    }
}
