// SPDX-License-Identifier: GPL-3.0-or-later
// Not "pragma ComponentBehavior: Bound": the components declared here are
// made by other components (a Loader, a page stack, a dialog layer), which a
// bound component does not allow.
import QtQuick
import QtQuick.Controls
import Quillery.App
import Quillery.Chrome
import Quillery.Notes
import Quillery.Notes.Search
import Quillery.Notes.Thread
import Quillery.Onboarding
import Quillery.Settings
import Quillery.Updates

// The application frame. Its pages fill it: the home screen first, and the
// pages the Navigator opens on top; toasts float over them, and the window
// buttons sit in the top-left corner that every title bar keeps clear.
Item {
    id: root

    // The chosen appearance reaches every screen through the chrome's tokens;
    // the toolkit's palette and font follow it in C++.
    Binding { target: Chrome; property: "isDark"; value: MyApp.theme.isDark }
    Binding { target: Chrome; property: "fontFamily"; value: MyApp.theme.fontFamily }
    Binding { target: Chrome; property: "themePrimary"; value: MyApp.theme.currentTheme.primary }
    Binding { target: Chrome; property: "themeOnPrimary"; value: MyApp.theme.currentTheme.onPrimary }
    Binding { target: Chrome; property: "themeSurfaceContainer"; value: MyApp.theme.currentTheme.surfaceContainer }
    Binding { target: Chrome; property: "themeSurfaceContainerHigh"; value: MyApp.theme.currentTheme.surfaceContainerHigh }
    Binding { target: Chrome; property: "themeOnSurface"; value: MyApp.theme.currentTheme.onSurface }
    Binding { target: Chrome; property: "themeOutlineVariant"; value: MyApp.theme.currentTheme.outlineVariant }
    Component.onCompleted: Chrome.transitions = true

    Rectangle {
        anchors.fill: parent
        color: Chrome.pageBackground
    }

    // The automatic update check around everything the user sees.
    UpdateCheckerView {
        anchors.fill: parent
        controller: MyApp.updates

        PageStack {
            id: pages
            anchors.fill: parent
            focus: true
            routes: ({ "thread": threadPage, "search": searchPage, "tour": tourPage, "settings": settingsPage })
            initialItem: OnboardingGate {
                id: gate
                focus: true
                database: MyApp.database
                controller: MyApp.onboarding
                // The slides are the first screen of a first start.
                readonly property bool showsSlides: gateState.screen === OnboardingGateState.Slides
                onShowsSlidesChanged: if (showsSlides) MyApp.reportFirstScreen()
                Component.onCompleted: if (showsSlides) MyApp.reportFirstScreen()
                home: Component {
                    NotesPage {
                        focus: true
                        database: MyApp.database
                        onboarding: MyApp.onboarding
                        isActivePage: gate.isActivePage
                        // Loaded, or telling what is wrong with the store.
                        readonly property bool isReady: pageState.loaded || pageState.hasStoreProblem
                        onIsReadyChanged: if (isReady) MyApp.reportFirstScreen()
                    }
                }
            }
        }
    }

    Component {
        id: threadPage
        ThreadViewPage { database: MyApp.database }
    }
    Component {
        id: searchPage
        MacOSSearchPage { database: MyApp.database }
    }
    Component {
        id: settingsPage
        SettingsPage { themeController: MyApp.theme; database: MyApp.database; updates: MyApp.updates }
    }
    Component {
        id: tourPage
        TourReplayPage { controller: MyApp.onboarding }
    }

    // In the window's overlay, above the dialogs.
    ToastLayer {
        parent: root.Overlay.overlay
    }

    ResizeGrips {
        anchors.fill: parent
        z: 1000
    }

    WindowButtons {
        x: 20
        y: 20
        z: 1001
    }
}
