// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Quillery.App
import Quillery.Capture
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

    // `quillery --capture`: made the first time it is asked for, then
    // shown again each time.
    Loader {
        id: quickNote
        active: false
        sourceComponent: QuickNoteWindow {
            database: Session.database
            onFinished: Session.reportQuickNoteClosed()
        }
    }
    Connections {
        target: Session
        function onQuickNoteRequested(): void {
            quickNote.active = true
            const window = quickNote.item
            window.show()
            window.raise()
            window.requestActivate()
        }
    }
}
