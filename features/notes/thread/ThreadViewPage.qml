// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Quillery

// One note and its replies, with a composer for further replies. Opened on
// top of the notes page; its back button closes it.
FocusScope {
    id: page

    property AppDatabase database
    property var noteId
    // Answered when the page leaves the stack, so its opener carries on.
    property DialogRequest openRequest

    StackView.onRemoved: if (openRequest) openRequest.finish(null)
    readonly property ThreadViewState state: threadState

    signal closeRequested()

    function close() {
        if (page.StackView.view)
            page.StackView.view.pop()
        else
            page.closeRequested()
    }

    ThreadViewState {
        id: threadState
        database: page.database
        noteId: page.noteId
    }

    MacOSPageLayout {
        anchors.fill: parent
        title: "Thread"
        backAction: () => page.close()

        BusyIndicator {
            anchors.centerIn: parent
            running: threadState.loading
            visible: running
        }

        MacOSEmptyState {
            anchors.fill: parent
            visible: !threadState.loading && !threadState.found
            title: "Thread not found"
            message: "This thread may have been deleted"
        }

        // Rebuilt after every load, so a reload brings a fresh, empty composer.
        Loader {
            anchors.fill: parent
            active: !threadState.loading && threadState.found
            sourceComponent: threadBody
        }
    }

    Component {
        id: threadBody

        Item {
            OriginalNoteHeader {
                id: header
                anchors { left: parent.left; right: parent.right; top: parent.top }
                timestamp: threadState.rootTimestamp
                hasText: threadState.rootHasText
                text: threadState.rootText
                isLong: threadState.rootIsLong
                isExpanded: threadState.rootExpanded
                onToggleExpanded: threadState.toggleRootExpanded()
            }

            Item {
                id: repliesArea
                anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: input.top }

                MacOSEmptyState {
                    anchors.fill: parent
                    visible: threadState.replyCount === 0
                    title: "No replies yet"
                    message: "Be the first to reply!"
                }

                Rectangle {
                    id: repliesBar
                    visible: threadState.replyCount > 0
                    anchors { left: parent.left; right: parent.right; top: parent.top }
                    height: 34
                    color: "transparent"
                    Row {
                        x: 20
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 6
                        IconImage {
                            anchors.verticalCenter: parent.verticalCenter
                            sourceSize: Qt.size(14, 14)
                            source: Chrome.icon("reply")
                            color: Chrome.secondaryText
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: threadState.repliesLabel
                            color: Chrome.secondaryText
                            font.pixelSize: 12
                            font.weight: Font.Medium
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                    }
                }

                NotesList {
                    anchors { left: parent.left; right: parent.right; top: repliesBar.bottom; bottom: parent.bottom }
                    visible: threadState.replyCount > 0
                    model: threadState.replies
                    database: page.database
                    hasThreadActions: false
                    showsStackLabels: false
                    onEditRequested: (row) => threadState.editNote(row)
                    onDeleteRequested: (row) => threadState.deleteNote(row)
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
                    receiver: threadState
                    controller: threadState.composer
                }
            }
        }
    }

    DialogLayer {
        presenter: threadState.dialogs
    }
}
