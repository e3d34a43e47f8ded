// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Quillery

// The main screen: title bar with its actions, the notes of the shown view
// and the composer. Its state and actions live in NotesPageState.
FocusScope {
    id: page

    property AppDatabase database
    property OnboardingController onboarding
    // Where pages opened from here go; the page's own stack when it is one
    // of its pages.
    property StackView pageStack: StackView.view
    readonly property NotesPageState state: pageState

    signal searchRequested()
    signal settingsRequested()

    NotesPageState {
        id: pageState
        database: page.database
        onSearchRequested: page.searchRequested()
        onSettingsRequested: page.settingsRequested()
        onboarding: page.onboarding
        onOnboardingSlidesRequested: page._showSlides()
    }

    // Opens the thread of a note on top of this page and reports when it is
    // closed again.
    function _openThread(request) {
        const stack = page.pageStack
        if (!stack) {
            request.finish(null)
            return
        }
        stack.push(threadComponent, { database: page.database, noteId: request.args.noteId, openRequest: request })
    }

    // The replayed tour as a full page on top, closed once it is complete.
    function _showSlides() {
        if (!page.visible || !page.pageStack || !page.onboarding)
            return
        const slides = page.pageStack.push(slidesComponent)
        const controller = page.onboarding
        slides.finished.connect(() => controller.finishTour())
        controller.tourFinished.connect(function closeSlides() {
            controller.tourFinished.disconnect(closeSlides)
            if (slides.StackView.view)
                slides.StackView.view.pop(null)
        })
    }

    Component {
        id: slidesComponent
        OnboardingPage {}
    }

    Component {
        id: threadComponent
        ThreadViewPage {}
    }

    Shortcut {
        sequences: ["Ctrl+K"]
        autoRepeat: true
        context: Qt.WindowShortcut
        onActivated: pageState.openSearch()
    }
    Shortcut {
        sequence: "Tab"
        autoRepeat: true
        context: Qt.WindowShortcut
        onActivated: pageState.composer.focusComposer()
    }

    BusyIndicator {
        anchors.centerIn: parent
        running: !pageState.loaded
        visible: running
    }

    MacOSPageLayout {
        anchors.fill: parent
        visible: pageState.loaded
        title: "Quillery"
        isSidebarVisible: pageState.sidebarVisible
        toggleSidebarAction: () => pageState.toggleSidebar()
        sidebar: Component {
            MacOSSidebar {
                stacks: pageState.stacks
                timelineSelected: pageState.isTimeline
                onTimelineClicked: pageState.switchToTimeline()
                onStackSelected: (stackId) => pageState.switchToStack(stackId)
                onCreateStack: pageState.promptCreateStack()
                onRenameStack: (stackId) => pageState.promptRenameStack(stackId)
                onDeleteStack: (stackId) => pageState.confirmDeleteStack(stackId)
            }
        }
        actions: [
            MacOSTitleBarButton {
                iconName: "search"
                tooltip: "Search (⌘K)"
                onClicked: pageState.openSearch()
            },
            MacOSTitleBarButton {
                iconName: "circle-help"
                tooltip: "Quick tour"
                onClicked: pageState.showOnboardingReplay()
            },
            MacOSTitleBarButton {
                iconName: "settings"
                tooltip: "Settings"
                onClicked: pageState.openSettings()
            }
        ]

        Item {
            id: notesArea
            anchors { left: parent.left; right: parent.right; top: parent.top; bottom: composer.top }
            opacity: pageState.notesVisible ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }

            NotesList {
                anchors.fill: parent
                visible: pageState.hasNotes
                model: pageState.notes
                database: page.database
                onDeleteRequested: (row) => pageState.deleteNote(row)
                onEditRequested: (row) => pageState.editNote(row)
                onMoveRequested: (row) => pageState.moveNote(row)
                onReplyRequested: (row) => pageState.replyToNote(row)
                onViewThreadRequested: (row) => pageState.viewThread(row)
            }
            MacOSEmptyState {
                anchors.fill: parent
                visible: !pageState.hasNotes
                title: pageState.emptyTitle
                message: pageState.emptyMessage
            }
        }

        NoteInput {
            id: composer
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            receiver: pageState
            controller: pageState.composer
        }
    }

    DialogLayer {
        presenter: pageState.dialogs
        onPageRequested: (request) => {
            if (request.kind === "thread")
                page._openThread(request)
            else
                request.finish(null)
        }
    }
}
