// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quillery.Chrome
import Quillery.Data
import Quillery.Notes.Views
import Quillery.Capture

// A note from anywhere: a small window over the others with the stack the
// note goes to and a composer (paste and drop as on the notes page). Enter
// stores the note and closes the window; Escape closes it, and what was
// typed comes back the next time.
Window {
    id: quick

    property AppDatabase database

    title: qsTr("Quick note")
    width: 480
    height: content.implicitHeight
    minimumWidth: 360
    minimumHeight: content.implicitHeight
    // Its own window, not one of the main window's: that may be hidden.
    transientParent: null
    flags: Qt.Dialog | Qt.WindowStaysOnTopHint
    color: Chrome.pageBackground

    // Held as properties: a window's own children are its items.
    readonly property QuickNoteState noteState: QuickNoteState {
        objectName: "quickNoteState"
        database: quick.database
        services: Services
        onStored: quick.close()
    }
    readonly property NoteInputController focusing: NoteInputController {}

    // Over the middle of the screen, in its upper part, as launchers open.
    // Gone, with no note still on its way: what was typed and not stored
    // (also a note the store refused meanwhile, given back to the field)
    // waits for the next quick note.
    signal finished()
    function _finishIfIdle(): void {
        if (quick.visible || quick.noteState.busy)
            return
        quick.noteState.keepText(composer.typedText)
        quick.finished()
    }
    Connections {
        target: quick.noteState
        // Later, so that a refused note is back in the field first.
        function onBusyChanged(): void { Qt.callLater(quick._finishIfIdle) }
    }

    onVisibleChanged: {
        if (!visible) {
            Qt.callLater(quick._finishIfIdle)
            return
        }
        x = Screen.virtualX + (Screen.width - width) / 2
        y = Screen.virtualY + Screen.height / 5
        const kept = quick.noteState.takeKeptText()
        if (kept.length > 0 && composer.typedText.length === 0)
            composer.takeTyping([], kept)
        quick.focusing.focusComposer()
    }

    Shortcut {
        sequences: [StandardKey.Cancel]
        onActivated: quick.close()
    }

    Column {
        id: content
        width: parent.width
        topPadding: 14
        spacing: 8

        Row {
            x: 14
            spacing: 10
            height: destination.implicitHeight

            Text {
                anchors.verticalCenter: parent.verticalCenter
                font.family: Chrome.fontFamily
                text: qsTr("Quick note")
                color: Chrome.text
                font.pixelSize: Chrome.fontMedium
                font.bold: true
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                font.family: Chrome.fontFamily
                //: Before the list of where the quick note goes: the timeline or a stack.
                text: qsTr("in")
                color: Chrome.secondaryText
                font.pixelSize: Chrome.fontBody
                Accessible.ignored: true
            }
            ComboBox {
                id: destination
                objectName: "quickNoteStack"
                width: 220
                model: quick.noteState.destinations
                currentIndex: quick.noteState.destinationIndex
                onActivated: (index) => quick.noteState.destinationIndex = index
                font.family: Chrome.fontFamily
                font.pixelSize: Chrome.fontBody
                // Reached with Shift+Tab from the field; Tab in the field types nothing.
                focusPolicy: Qt.TabFocus
                Accessible.name: qsTr("Stack")
                Accessible.description: displayText
                contentItem: Text {
                    leftPadding: 8
                    rightPadding: destination.indicator ? destination.indicator.width : 0
                    text: destination.displayText
                    font: destination.font
                    color: Chrome.text
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    // Heard as the list's description.
                    Accessible.ignored: true
                }
                FocusRing { shown: destination.visualFocus; controlRadius: Chrome.radiusControl }
            }
        }

        NoteInput {
            id: composer
            width: parent.width
            receiver: quick.noteState
            controller: quick.focusing
        }
    }

    AttachmentDropArea {
        anchors.fill: parent
        destination: composer
    }

    ToastLayer {
        anchors.fill: parent
        topInset: 8
    }
}
