// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Quillery

// The home screen: the intro slides until they are finished, then (after the
// starter-content check) the notes page. A new completed period brings a
// fresh notes page.
Item {
    id: gate

    property AppDatabase database
    property OnboardingController controller
    // Pages the notes page opens go on this stack.
    property StackView pageStack: StackView.view
    readonly property OnboardingGateState state: gateState
    readonly property Item currentScreen: screenLoader.item

    OnboardingGateState {
        id: gateState
        database: gate.database
        controller: gate.controller
    }

    Loader {
        id: screenLoader
        anchors.fill: parent
        focus: true
        sourceComponent: gateState.screen === OnboardingGateState.Slides ? slides
                       : gateState.screen === OnboardingGateState.Notes ? notes
                       : checking
    }

    Component {
        id: slides
        OnboardingPage {
            onFinished: gate.controller.finishTour()
        }
    }
    Component {
        id: checking
        Rectangle {
            color: Chrome.pageBackground
            BusyIndicator { anchors.centerIn: parent; running: true }
        }
    }
    Component {
        id: notes
        NotesPage {
            focus: true
            database: gate.database
            pageStack: gate.pageStack
            onboarding: gate.controller
        }
    }
}
