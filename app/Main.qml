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

    // Pages opened on top of the notes page (a thread, search, settings)
    // are pushed here and popped by their back buttons.
    StackView {
        id: pages
        anchors.fill: parent
        focus: true
        initialItem: OnboardingGate {
            focus: true
            database: MyApp.database
            controller: MyApp.onboarding
        }
        pushEnter: Transition {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200; easing.type: Easing.InOutQuad }
        }
        pushExit: Transition {}
        popEnter: Transition {}
        popExit: Transition {
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 200; easing.type: Easing.InOutQuad }
        }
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
