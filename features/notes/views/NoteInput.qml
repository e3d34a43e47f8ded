// SPDX-License-Identifier: GPL-3.0-or-later
// Not "pragma ComponentBehavior: Bound": Qt 6.4 cannot make the sheet's
// backdrop (Overlay.modal) of a bound file.
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Quillery.Chrome
import Quillery.Data
import Quillery.Notes.LinkPreview
import Quillery.Notes.Views

// The composer: attach and microphone buttons, a field that grows from one to
// four lines, and the send button. Enter sends, Shift+Enter breaks the line.
Rectangle {
    id: composer

    property DraftReceiver receiver
    property NoteInputController controller
    // What the field holds now, typed and not yet sent.
    readonly property string typedText: draft.text

    // Up in the empty field: the keyboard goes up into the notes above.
    signal notesRequested()

    implicitHeight: panel.implicitHeight + 20
    color: Chrome.pageBackground

    NoteInputState {
        id: draft
        objectName: "composerState"
        receiver: composer.receiver
        services: Services
        onTextCleared: {
            field.clear()
            // Sent from here, the next note is typed here; a dialog opened
            // meanwhile keeps its focus.
            if (composer._holdsFocus())
                field.forceActiveFocus()
        }
        onRecordingEnded: field.forceActiveFocus()
        onTextRestored: (text) => {
            field.text = text
            field.cursorPosition = field.length
            if (composer._holdsFocus())
                field.forceActiveFocus()
        }
        onTextDropped: (text) => {
            if (!draft.acceptInsert(text.length, field.selectedText.length))
                return
            if (field.selectedText.length > 0)
                field.remove(field.selectionStart, field.selectionEnd)
            field.insert(field.cursorPosition, text)
        }
    }

    // What was dropped on the page: see NoteInputState.takeDrop.
    function takeDrop(urls: list<url>, text: string): void {
        draft.takeDrop(urls, text)
        field.forceActiveFocus()
    }

    // Notes typed before the composer could take them: each sent in order,
    // then the unfinished one left in the field.
    function takeTyping(notes: var, unfinished: string): void {
        for (const text of notes) {
            draft.handleTextChanged(text)
            draft.submit()
        }
        if (unfinished.length > 0) {
            field.insert(field.length, unfinished)
            field.cursorPosition = field.length
        }
        field.forceActiveFocus()
    }

    function _holdsFocus(): bool {
        for (let item = composer.Window.activeFocusItem; item; item = item.parent) {
            if (item === composer)
                return true
        }
        return composer.Window.activeFocusItem === null
    }

    property NoteInputController _attachedController: null
    function _attachController(): void {
        if (_attachedController === controller)
            return
        if (_attachedController)
            _attachedController.detach(composer)
        _attachedController = controller
        if (controller)
            controller.attach(composer)
    }
    onControllerChanged: _attachController()
    Component.onCompleted: _attachController()
    Component.onDestruction: if (_attachedController) _attachedController.detach(composer)

    Connections {
        target: composer.controller
        function onFocusRequested(): void {
            if (!field.activeFocus)
                field.forceActiveFocus()
        }
    }

    Rectangle {
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 1
        color: Chrome.hairline
    }

    Column {
        id: panel
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 10; topMargin: 11 }
        spacing: 8

        // Notes sent and still waiting for the store, or not saved.
        PendingDrafts {
            width: parent.width
            inputState: draft
            visible: draft.outbox.hasShown
        }

        // The drafts' previews, the recording's controls and the attachment
        // sheet are made the first time they are needed, not with the page,
        // and kept from then on (a preview fades out as it goes).
        // Their files are read then too: by URL, not as components of this file.
        Loader {
            width: parent.width
            height: item ? item.height : 0
            readonly property bool wanted: draft.hasAttachment && draft.attachmentType === AttachmentType.Image
            onWantedChanged: if (wanted && !item) setSource("DraftPhotoPreview.qml", { inputState: draft })
        }

        Loader {
            width: Math.min(parent.width, 420)
            height: item ? item.height : 0
            readonly property bool wanted: draft.hasAttachment && draft.attachmentType === AttachmentType.Audio
            onWantedChanged: if (wanted && !item) setSource("DraftVoicePreview.qml", { inputState: draft })
        }

        // The compact card of the first link typed. A new link makes a new
        // card; the last one stays while it fades out.
        Item {
            id: linkBlock
            readonly property bool wanted: draft.linkPreviewUrl.length > 0 && LinkPreviews.enabled
            property string shownUrl
            onWantedChanged: if (wanted) shownUrl = draft.linkPreviewUrl
            Connections {
                target: draft
                function onLinkPreviewUrlChanged(): void {
                    if (linkBlock.wanted)
                        linkBlock.shownUrl = draft.linkPreviewUrl
                }
            }
            width: parent.width
            height: wanted ? linkCards.height : 0
            opacity: wanted ? 1 : 0
            visible: opacity > 0
            onVisibleChanged: if (!visible) shownUrl = ""
            clip: true
            Behavior on opacity { NumberAnimation { duration: Chrome.durationCalm } }
            Behavior on height { NumberAnimation { duration: Chrome.durationCalm; easing.type: Easing.OutCubic } }

            Column {
                id: linkCards
                width: parent.width
                Repeater {
                    model: linkBlock.shownUrl.length > 0 ? [linkBlock.shownUrl] : []
                    delegate: NoteLinkPreview {
                        required property string modelData
                        width: linkCards.width
                        url: modelData
                        compact: true
                        fetchDelay: 400
                    }
                }
            }
        }

        Row {
            id: inputRow
            width: parent.width
            spacing: 8

            ToolbarButton {
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 2
                iconName: "paperclip"
                tooltip: qsTr("Add attachment")
                onClicked: {
                    if (draft.isRecording)
                        return
                    if (!sheetLoader.item)
                        sheetLoader.setSource("AttachmentSheet.qml", { inputState: draft })
                    sheetLoader.item.open()
                }
            }
            ToolbarButton {
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 2
                iconName: draft.isRecording ? "square" : "mic"
                tooltip: draft.isRecording ? qsTr("Stop recording") : qsTr("Record voice note")
                isActive: draft.isRecording
                onClicked: draft.toggleRecording()
            }

            ScrollView {
                id: fieldScroll
                width: inputRow.width - 32 * 3 - inputRow.spacing * 3
                height: Math.min(field.implicitHeight, field.lineHeight * 4 + field.topPadding + field.bottomPadding)

                TextArea {
                    id: field
                    objectName: "composerField"
                    font.family: Chrome.fontFamily

                    readonly property real lineHeight: fontMetrics.lineSpacing

                    placeholderText: qsTr("Write a note…")
                    wrapMode: draft.hasLongRun ? TextEdit.WrapAnywhere : TextEdit.Wrap
                    enabled: !draft.isRecording
                    color: Chrome.text
                    font.pixelSize: Chrome.fontMedium
                    textFormat: TextEdit.PlainText
                    Accessible.role: Accessible.EditableText
                    //: The name of the field a new note is typed into.
                    Accessible.name: qsTr("Note")
                    background: Rectangle {
                        radius: Chrome.radiusControl
                        color: Chrome.surface
                        border.color: field.activeFocus ? Chrome.accent : Chrome.surfaceBorder
                        border.width: 1
                    }
                    onTextChanged: draft.handleTextChanged(text)

                    // Enter (Return or the keypad's) sends; with Shift it breaks the line.
                    function isSend(event: KeyEvent): bool {
                        return (event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                               && !(event.modifiers & Qt.ShiftModifier)
                    }
                    Keys.onPressed: (event) => {
                        if (isSend(event)) {
                            // Plain Enter never breaks the line, even with nothing to send.
                            event.accepted = true
                            draft.submit()
                        } else if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {
                            // Tab types nothing and keeps the cursor here (the
                            // page's Tab leads here); Shift+Tab moves back to
                            // the controls before the field.
                            event.accepted = true
                            if (event.key === Qt.Key_Backtab || (event.modifiers & Qt.ShiftModifier))
                                Chrome.focusNext(field, false)
                        } else if (event.key === Qt.Key_Up && field.length === 0 && !(event.modifiers & Qt.ShiftModifier)) {
                            event.accepted = true
                            composer.notesRequested()
                        } else if (event.matches(StandardKey.Paste)) {
                            event.accepted = true
                            composer._paste()
                        } else if (event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier))) {
                            event.accepted = true
                            editMenu.popup(field, field.cursorRectangle.x, field.cursorRectangle.y + field.cursorRectangle.height)
                        }
                    }
                    Keys.onReleased: (event) => { if (isSend(event)) event.accepted = true }

                    FontMetrics { id: fontMetrics; font: field.font }
                    TapHandler {
                        acceptedButtons: Qt.RightButton
                        onTapped: editMenu.popup()
                    }
                }
            }

            AbstractButton {
                id: send
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 2
                width: 32
                height: 32
                enabled: draft.canSend
                // Reached with Tab; a click leaves the keyboard in the field.
                focusPolicy: Qt.TabFocus
                text: qsTr("Send")
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("Send")
                background: Rectangle {
                    radius: Chrome.radiusMedium
                    color: send.enabled ? Chrome.activeBlue : Chrome.neutralButton
                }
                contentItem: Item {
                    Icon {
                        iconName: "arrow-up"
                        size: Chrome.iconLarge
                        anchors.centerIn: parent
                        color: Chrome.textOnAccent
                    }
                }
                onClicked: draft.submit()
                Keys.onReturnPressed: draft.submit()
                Keys.onEnterPressed: draft.submit()
                FocusRing { shown: send.visualFocus; controlRadius: Chrome.radiusMedium }
            }
        }

        // While a voice note is recorded.
        Loader {
            id: recordingLoader
            width: parent.width
            visible: draft.isRecording
            readonly property bool wanted: draft.isRecording
            onWantedChanged: if (wanted && !item) setSource("RecordingIndicator.qml")
            Connections {
                target: recordingLoader.item
                function onCancel(): void { draft.cancelRecording() }
                function onStop(): void { draft.toggleRecording() }
            }
            Binding {
                target: recordingLoader.item
                property: "elapsedLabel"
                value: draft.recordingDisplayTime
                when: recordingLoader.item !== null
            }
        }
    }

    Loader { id: sheetLoader }

    // A picture or files on the clipboard attach; text goes into the field.
    function _paste(): void {
        if (!draft.pasteAttachment() && draft.acceptPaste(field.selectedText.length))
            field.paste()
    }

    // The field's own menu (right click, the Menu key or Shift+F10): its
    // Paste attaches as Ctrl+V does.
    NoteActionsMenu {
        id: editMenu
        //: The title a screen reader hears for the composer's menu of editing actions.
        title: qsTr("Edit")
        entries: {
            const list = []
            if (field.selectedText.length > 0) {
                list.push({ id: "cut", label: qsTr("Cut") })
                list.push({ id: "copy", label: qsTr("Copy") })
            }
            list.push({ id: "paste", label: qsTr("Paste") })
            if (field.length > 0)
                list.push({ id: "selectAll", label: qsTr("Select All") })
            return list
        }
        onChosen: (actionId) => {
            field.forceActiveFocus()
            switch (actionId) {
            case "cut": field.cut(); break
            case "copy": field.copy(); break
            case "paste": composer._paste(); break
            case "selectAll": field.selectAll(); break
            }
        }
    }
}
