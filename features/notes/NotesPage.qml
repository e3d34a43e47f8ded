// SPDX-License-Identifier: GPL-3.0-or-later
// Not "pragma ComponentBehavior: Bound": the components declared here are
// made by other components (a Loader, a page stack, a dialog layer), which a
// bound component does not allow.
import QtQuick
import QtQuick.Controls
import Quillery.Chrome
import Quillery.Data
import Quillery.Notes
import Quillery.Notes.Dialogs
import Quillery.Notes.Views

// The main screen: title bar with its actions, the notes of the shown view
// and the composer. Its state and actions live in NotesPageState.
FocusScope {
    id: page

    property AppDatabase database
    // Whether this page is the one on top of the page stack; its shortcuts
    // act only then. A page in no stack is always on top.
    property bool isActivePage: !page.StackView.view || page.StackView.status === StackView.Active
    readonly property NotesPageState pageState: NotesPageState {
        database: page.database
        services: Services
        onSearchRequested: page.searchRequested()
        onSettingsRequested: page.settingsRequested()
    }

    signal searchRequested()
    signal settingsRequested()

    // What is typed before the composer can take it (the page still
    // loading): notes ended with Enter, and the one being typed. The
    // composer takes them, in order, once it has the focus.
    property var _earlyNotes: []
    property string _earlyText: ""
    readonly property bool _takesEarlyTyping: !page.pageState.loaded
    Keys.onPressed: (event) => {
        if (!page._takesEarlyTyping || (event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier)))
            return
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            if (event.modifiers & Qt.ShiftModifier) {
                page._earlyText += "\n"
            } else if (page._earlyText.trim().length > 0) {
                page._earlyNotes = page._earlyNotes.concat([page._earlyText])
                page._earlyText = ""
            }
            event.accepted = true
        } else if (event.key === Qt.Key_Backspace) {
            page._earlyText = page._earlyText.slice(0, -1)
            event.accepted = true
        } else if (event.text.length > 0 && event.text.charCodeAt(0) >= 32) {
            page._earlyText += event.text
            event.accepted = true
        }
    }
    Component.onCompleted: {
        // Nothing else holds the keyboard yet: the page does, until its composer can.
        const focused = page.Window.activeFocusItem
        if (!focused || focused === page.Window.contentItem)
            page.forceActiveFocus()
    }
    on_TakesEarlyTypingChanged: {
        if (_takesEarlyTyping || (_earlyNotes.length === 0 && _earlyText.length === 0))
            return
        composer.takeTyping(_earlyNotes, _earlyText)
        _earlyNotes = []
        _earlyText = ""
    }

    Shortcut {
        sequences: ["Ctrl+K"]
        autoRepeat: true
        context: Qt.WindowShortcut
        enabled: page.isActivePage
        onActivated: page.pageState.openSearch()
    }
    // Tab anywhere puts the cursor into the composer; Shift+Tab walks the
    // page's controls backwards from wherever the keyboard is.
    Shortcut {
        sequence: "Tab"
        autoRepeat: true
        context: Qt.WindowShortcut
        enabled: page.isActivePage
        onActivated: page.pageState.composer.focusComposer()
    }

    BusyIndicator {
        anchors.centerIn: parent
        running: !page.pageState.loaded
        visible: running
    }

    PageLayout {
        anchors.fill: parent
        visible: page.pageState.loaded
        title: qsTr("Quillery")
        isSidebarVisible: page.pageState.sidebarVisible
        toggleSidebarAction: () => page.pageState.toggleSidebar()
        sidebar: page.pageState.hasStoreProblem ? null : sidebarComponent

        Component {
            id: sidebarComponent
            Sidebar {
                stacks: page.pageState.stacks
                timelineSelected: page.pageState.timelineSelected
                onTimelineClicked: page.pageState.switchToTimeline()
                onStackSelected: (stackId) => page.pageState.switchToStack(stackId)
                onCreateStack: page.pageState.promptCreateStack()
                onRenameStack: (stackId) => page.pageState.promptRenameStack(stackId)
                onDeleteStack: (stackId) => page.pageState.confirmDeleteStack(stackId)
            }
        }
        actions: [
            TitleBarButton {
                visible: !page.pageState.hasStoreProblem
                iconName: "search"
                //: The search button; the shortcut stays as it is.
                tooltip: qsTr("Search (⌘K)")
                onClicked: page.pageState.openSearch()
            },
            TitleBarButton {
                iconName: "circle-help"
                tooltip: qsTr("Quick tour")
                onClicked: page.pageState.showOnboardingReplay()
            },
            TitleBarButton {
                iconName: "settings"
                tooltip: qsTr("Settings")
                onClicked: page.pageState.openSettings()
            }
        ]

        // A store that cannot be used: why, where, and what to do; no notes
        // and no composer that would take notes it cannot keep.
        Loader {
            id: problemLoader
            anchors.fill: parent
            active: page.pageState.hasStoreProblem
            source: active ? "qrc:/qt/qml/Quillery/Chrome/ErrorState.qml" : ""
            Binding { target: problemLoader.item; property: "title"; value: page.pageState.problemTitle; when: problemLoader.item !== null }
            Binding { target: problemLoader.item; property: "advice"; value: page.pageState.problemAdvice; when: problemLoader.item !== null }
            Binding { target: problemLoader.item; property: "path"; value: page.pageState.problemPath; when: problemLoader.item !== null }
            Binding {
                target: problemLoader.item
                property: "actionLabel"
                value: page.pageState.problemCanRetry ? qsTr("Try Again") : ""
                when: problemLoader.item !== null
            }
            Connections {
                target: problemLoader.item
                function onActionTriggered(): void { page.pageState.retryStore() }
            }
        }

        Item {
            id: notesArea
            visible: !page.pageState.hasStoreProblem
            anchors { left: parent.left; right: parent.right; top: parent.top; bottom: composer.top }
            opacity: page.pageState.notesVisible ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: Chrome.durationNormal; easing.type: Easing.InOutQuad } }

            NotesList {
                id: notesList
                anchors.fill: parent
                visible: page.pageState.hasNotes
                model: page.pageState.notes
                actions: page.pageState.noteActions
                onLeaveRequested: page.pageState.composer.focusComposer()
            }
            EmptyState {
                anchors.fill: parent
                visible: !page.pageState.hasNotes
                title: page.pageState.emptyTitle
                message: page.pageState.emptyMessage
            }
        }

        NoteInput {
            id: composer
            visible: !page.pageState.hasStoreProblem
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            receiver: page.pageState
            controller: page.pageState.composer
            onNotesRequested: notesList.focusNewest()
        }

        AttachmentDropArea {
            anchors.fill: parent
            enabled: !page.pageState.hasStoreProblem
            destination: composer
        }
    }

    NotesDialogLayer {
        presenter: page.pageState.dialogs
        // What had the keyboard went with the dialog's change (a deleted note).
        onFocusReturned: (restored) => { if (!restored) page.pageState.composer.focusComposer() }
    }
}
