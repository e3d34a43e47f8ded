// SPDX-License-Identifier: GPL-3.0-or-later
// Not "pragma ComponentBehavior: Bound": a Loader here makes the components
// declared beside it, and Qt 6.4 refuses that for bound components.
import QtQuick
import QtQuick.Controls
import Quillery.Chrome
import Quillery.Data
import Quillery.Onboarding

// The home screen: the intro slides until they are finished, then (after the
// starter-content check) the home page it is given, the notes page. A new
// completed period brings a fresh home page. A focus scope: back on top of
// the page stack, the keyboard returns to where it was in the home page.
FocusScope {
    id: gate

    property AppDatabase database
    property OnboardingController controller
    // The page shown once the tour is done; made anew for every completed period.
    property Component home
    readonly property OnboardingGateState gateState: OnboardingGateState {
        database: gate.database
        controller: gate.controller
    }
    readonly property Item currentScreen: slidesLoader.item ? slidesLoader.item : screenLoader.item
    // Whether the gate is the page on top of its page stack (or in none).
    readonly property bool isActivePage: !gate.StackView.view || gate.StackView.status === StackView.Active

    // The slides' file is read only when they show: after the first start,
    // they never do.
    Loader {
        id: slidesLoader
        anchors.fill: parent
        focus: active
        active: gate.gateState.screen === OnboardingGateState.Slides
        source: active ? "OnboardingPage.qml" : ""
        onLoaded: item.finished.connect(gate.controller.finishTour)
    }

    Loader {
        id: screenLoader
        anchors.fill: parent
        focus: active
        active: gate.gateState.screen !== OnboardingGateState.Slides
        sourceComponent: gate.gateState.screen === OnboardingGateState.Notes ? gate.home : checking
    }

    Component {
        id: checking
        Rectangle { color: Chrome.pageBackground }
    }
}
