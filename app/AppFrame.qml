// SPDX-License-Identifier: GPL-3.0-or-later
// Not "pragma ComponentBehavior: Bound": the components declared here are
// made by other components (a Loader, a page stack, a dialog layer), which a
// bound component does not allow.
import QtQuick
import QtQuick.Controls
import Quillery.Chrome
import Quillery.Data
import Quillery.Notes
import Quillery.Onboarding
import Quillery.Theme
import Quillery.Sync
import Quillery.Updates

// The application frame, given the objects start-up made: the home screen
// first, and the pages the Navigator opens on top of it; toasts float over
// them, and the window buttons sit in the top-left corner that every title
// bar keeps clear. The program shows it in its window; tests and benchmarks
// show the same frame over their own stores.
Item {
    id: frame

    property AppDatabase database
    property OnboardingController onboarding
    property ThemeController theme
    property UpdateController updates
    property SyncController sync

    readonly property Item gate: gate
    readonly property PageStack pages: pages
    readonly property Item currentItem: pages.currentItem
    readonly property int depth: pages.depth
    readonly property bool busy: pages.busy

    // The first screen a user meets is on its way: the loaded notes page, the
    // slides, or what is wrong with the store.
    signal firstScreenShown()

    function popPage(): void { pages.pop() }

    // A language written from right to left mirrors the whole window: the
    // sidebar, the bubbles, the composer and the window buttons change sides.
    // Set on the window's root item, so the dialogs, sheets and toasts in its
    // overlay turn with the pages.
    readonly property bool rightToLeft: Qt.application.layoutDirection === Qt.RightToLeft
    LayoutMirroring.enabled: rightToLeft
    LayoutMirroring.childrenInherit: true
    Binding {
        target: frame.Window.window ? frame.Window.window.contentItem.LayoutMirroring : null
        property: "enabled"
        value: frame.rightToLeft
        when: frame.Window.window !== null
    }
    Binding {
        target: frame.Window.window ? frame.Window.window.contentItem.LayoutMirroring : null
        property: "childrenInherit"
        value: true
        when: frame.Window.window !== null
    }

    // The chosen appearance reaches every screen through the chrome's tokens;
    // the toolkit's palette and font follow it in C++. A change while the
    // window shows is a cross-fade: the frame as it looked is laid over the
    // window as a picture, the new colours are put in at once beneath it,
    // and the picture fades out. Blending each colour on its own would pass
    // every text through the grey of its background on the way, and the
    // window would show empty boxes for a moment.
    function _adopt(): void {
        if (!frame.theme)
            return
        const scheme = frame.theme.currentTheme
        const fading = Chrome.transitions
        Chrome.transitions = false
        Chrome.isDark = frame.theme.isDark
        Chrome.fontFamily = frame.theme.fontFamily
        Chrome.themePrimary = scheme.primary
        Chrome.themeOnPrimary = scheme.onPrimary
        Chrome.themeSurfaceContainer = scheme.surfaceContainer
        Chrome.themeSurfaceContainerHigh = scheme.surfaceContainerHigh
        Chrome.themeOnSurface = scheme.onSurface
        Chrome.themeOutlineVariant = scheme.outlineVariant
        Chrome.transitions = fading
    }
    property bool _grabbing: false
    function _crossFade(): void {
        // Before the first screen, or with nothing drawn yet, at once.
        if (!Chrome.transitions || !frame.visible || frame.width <= 0 || frame.height <= 0) {
            frame._adopt()
            return
        }
        // A change while the picture is taken is put in with it.
        if (frame._grabbing)
            return
        frame._grabbing = true
        const taken = frame.grabToImage((result) => {
            frame._grabbing = false
            veil.source = result.url
            veil.opacity = 1
            frame._adopt()
            veilFade.restart()
        })
        if (!taken) {
            frame._grabbing = false
            frame._adopt()
        }
    }
    onThemeChanged: frame._adopt()
    Component.onCompleted: frame._adopt()
    Connections {
        target: frame.theme
        function onAppearanceChanged(): void { frame._crossFade() }
        function onChanged(): void { frame._crossFade() }
    }

    Rectangle {
        anchors.fill: parent
        color: Chrome.pageBackground
    }

    // Everything a dialog or sheet covers: hidden from assistive tools while one is up.
    CoveredContent {
        anchors.fill: parent
        // A node of its own, so that it can leave the tree with all it holds.
        Accessible.role: Accessible.Pane

        // The automatic update check around everything the user sees.
        UpdateCheckerView {
            anchors.fill: parent
            controller: frame.updates

            PageStack {
                id: pages
                anchors.fill: parent
                focus: true
                // Each page's file is read when it first opens, not with the frame.
                routes: ({
                    "thread": { url: "qrc:/qt/qml/Quillery/Notes/Thread/ThreadViewPage.qml",
                                properties: { database: frame.database } },
                    "search": { url: "qrc:/qt/qml/Quillery/Notes/Search/SearchPage.qml",
                                properties: { database: frame.database } },
                    "settings": { url: "qrc:/qt/qml/Quillery/Settings/SettingsPage.qml",
                                  properties: { themeController: frame.theme, database: frame.database,
                                                updates: frame.updates, sync: frame.sync } },
                    "tour": { url: "qrc:/qt/qml/Quillery/Onboarding/TourReplayPage.qml",
                              properties: { controller: frame.onboarding } }
                })
                initialItem: OnboardingGate {
                    id: gate
                    focus: true
                    database: frame.database
                    controller: frame.onboarding
                    // The slides are the first screen of a first start.
                    readonly property bool showsSlides: gateState.screen === OnboardingGateState.Slides
                    onShowsSlidesChanged: if (showsSlides) frame.firstScreenShown()
                    Component.onCompleted: if (showsSlides) frame.firstScreenShown()
                    home: Component {
                        NotesPage {
                            focus: true
                            database: frame.database
                            isActivePage: gate.isActivePage
                            // Loaded, or telling what is wrong with the store.
                            readonly property bool isReady: pageState.loaded || pageState.hasStoreProblem
                            onIsReadyChanged: if (isReady) frame.firstScreenShown()
                        }
                    }
                }
            }
        }

        WindowButtons {
            anchors.left: parent.left
            anchors.leftMargin: 20
            y: 20
            z: 1001
        }
    }

    // In the window's overlay, above the dialogs.
    ToastLayer {
        parent: frame.Overlay.overlay
    }

    ResizeGrips {
        anchors.fill: parent
        z: 1000
    }

    // The frame as it looked before an appearance change, fading out as it
    // rises a little: light text on dark and dark text on light, laid over
    // each other in place, would cancel out half way; a few pixels apart
    // both stay readable in every frame.
    Image {
        id: veil
        anchors.fill: parent
        z: 2000
        visible: status === Image.Ready && opacity > 0
        cache: false
        smooth: false
        Accessible.ignored: true
        transform: Translate { id: veilRise }
        ParallelAnimation {
            id: veilFade
            NumberAnimation {
                target: veil
                property: "opacity"
                from: 1
                to: 0
                duration: Chrome.durationCalm
                easing.type: Easing.InOutQuad
            }
            NumberAnimation {
                target: veilRise
                property: "y"
                from: 0
                to: -12
                duration: Chrome.durationCalm
                easing.type: Easing.OutQuad
            }
            onFinished: veil.source = ""
        }
    }
}
