// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Quillery.App
import Quillery.Chrome

// The program's window content: the application frame over the objects
// start-up made.
AppFrame {
    database: MyApp.database
    onboarding: MyApp.onboarding
    theme: MyApp.theme
    updates: MyApp.updates
    onFirstScreenShown: MyApp.reportFirstScreen()
    Component.onCompleted: Chrome.transitions = true
}
