// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Quillery.App
import Quillery.Chrome

// The program's window content: the application frame over the objects
// start-up made.
AppFrame {
    database: Session.database
    onboarding: Session.onboarding
    theme: Session.theme
    updates: Session.updates
    sync: Session.sync
    onFirstScreenShown: Session.reportFirstScreen()
    Component.onCompleted: Chrome.transitions = true
}
