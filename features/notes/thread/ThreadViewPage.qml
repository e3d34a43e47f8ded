// SPDX-License-Identifier: GPL-3.0-or-later
// Not "pragma ComponentBehavior: Bound": a Loader here makes the components
// declared beside it, and Qt 6.4 refuses that for bound components.
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Quillery.Chrome
import Quillery.Data
import Quillery.Notes.Dialogs
import Quillery.Notes.Thread
import Quillery.Notes.Views

// One note and its replies, with a composer for further replies. Opened on
// top of the notes page; its back button closes it.
FocusScope {
    id: page

    property AppDatabase database
    property real noteId: -1
    readonly property ThreadViewState threadState: ThreadViewState {
        database: page.database
        services: Services
        noteId: page.noteId
    }

    // Whether this page is the one on top of its page stack; its shortcut acts only then.
    readonly property bool isActivePage: !page.StackView.view || page.StackView.status === StackView.Active

    signal closeRequested()

    // Tab puts the cursor into the reply composer, also after a reload made
    // a new one; Shift+Tab walks the page's controls backwards.
    Shortcut {
        sequence: "Tab"
        autoRepeat: true
        context: Qt.WindowShortcut
        enabled: page.isActivePage
        onActivated: page.threadState.composer.focusComposer()
    }

    // Escape that nothing inside took (the composer's, or the list's second) goes back.
    Keys.onEscapePressed: page.close()

    function close(): void {
        if (page.StackView.view)
            page.StackView.view.pop()
        else
            page.closeRequested()
    }

    PageLayout {
        anchors.fill: parent
        //: The title of the page with a note and its replies.
        title: qsTr("Thread")
        backAction: () => page.close()

        BusyIndicator {
            anchors.centerIn: parent
            running: page.threadState.loading
            visible: running
        }

        EmptyState {
            anchors.fill: parent
            visible: !page.threadState.loading && !page.threadState.found
            title: qsTr("Thread not found")
            message: qsTr("This thread may have been deleted")
        }

        // Rebuilt after every load, so a reload brings a fresh, empty composer.
        Loader {
            anchors.fill: parent
            active: !page.threadState.loading && page.threadState.found
            sourceComponent: threadBody
        }
    }

    Component {
        id: threadBody

        Item {
            OriginalNoteHeader {
                id: header
                anchors { left: parent.left; right: parent.right; top: parent.top }
                timestamp: page.threadState.rootTimestamp
                hasText: page.threadState.rootHasText
                text: page.threadState.rootText
                richText: page.threadState.rootRichText
                spokenText: page.threadState.rootSpokenText
                onLinkFollowed: (link) => page.threadState.followRootLink(link)
                isLong: page.threadState.rootIsLong
                isExpanded: page.threadState.rootExpanded
                hasMore: page.threadState.rootHasMore
                onShowMoreRequested: page.threadState.rootShowMore()
                onShowLessRequested: page.threadState.rootShowLess()
            }

            Item {
                id: repliesArea
                anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: input.top }

                EmptyState {
                    anchors.fill: parent
                    visible: page.threadState.replyCount === 0
                    title: qsTr("No replies yet")
                    message: qsTr("Be the first to reply!")
                }

                Rectangle {
                    id: repliesBar
                    visible: page.threadState.replyCount > 0
                    anchors { left: parent.left; right: parent.right; top: parent.top }
                    height: 34
                    color: "transparent"
                    Row {
                        x: 20
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 6
                        Icon {
                            iconName: "reply"
                            size: Chrome.iconSmall
                            anchors.verticalCenter: parent.verticalCenter
                            color: Chrome.secondaryText
                        }
                        Text {
                            font.family: Chrome.fontFamily
                            anchors.verticalCenter: parent.verticalCenter
                            text: page.threadState.repliesLabel
                            color: Chrome.secondaryText
                            font.pixelSize: Chrome.fontSmall
                            font.weight: Font.Medium
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                    }
                }

                NotesList {
                    id: replyList
                    anchors { left: parent.left; right: parent.right; top: repliesBar.bottom; bottom: parent.bottom }
                    visible: page.threadState.replyCount > 0
                    model: page.threadState.replies
                    actions: page.threadState.replyActions
                    showsStackLabels: false
                    onLeaveRequested: page.threadState.composer.focusComposer()
                }
            }

            Rectangle {
                id: input
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                height: composer.implicitHeight + 1
                color: Chrome.pageBackground
                Rectangle { width: parent.width; height: 1; color: Chrome.hairline }
                NoteInput {
                    id: composer
                    anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                    receiver: page.threadState
                    controller: page.threadState.composer
                    onNotesRequested: replyList.focusNewest()
                }
            }

            AttachmentDropArea {
                anchors.fill: parent
                destination: composer
            }
        }
    }

    NotesDialogLayer {
        presenter: page.threadState.dialogs
        // What had the keyboard went with the dialog's change (a deleted reply).
        onFocusReturned: (restored) => { if (!restored) page.threadState.composer.focusComposer() }
    }
}
