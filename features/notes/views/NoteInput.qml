// SPDX-License-Identifier: GPL-3.0-or-later
// Not "pragma ComponentBehavior: Bound": Qt 6.4 cannot make the sheet's
// backdrop (Overlay.modal) of a bound file.
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Quillery.Chrome
import Quillery.Notes.LinkPreview
import Quillery.Notes.Views

// The composer: attach and microphone buttons, a field that grows from one to
// four lines, and the send button. Enter sends, Shift+Enter breaks the line.
Rectangle {
    id: composer

    property DraftReceiver receiver
    property NoteInputController controller

    implicitHeight: panel.implicitHeight + 20
    color: Chrome.pageBackground

    NoteInputState {
        id: inputState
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

        // The draft's photo; it fades in, and out again when it is removed
        // or sent, keeping the picture while it fades.
        Item {
            id: draftImage
            readonly property bool wanted: inputState.hasAttachment && inputState.attachmentType === "image"
            property string shownPath
            onWantedChanged: if (wanted) shownPath = inputState.attachmentPath
            Connections {
                target: inputState
                function onAttachmentChanged(): void {
                    if (draftImage.wanted)
                        draftImage.shownPath = inputState.attachmentPath
                }
            }
            width: parent.width
            height: wanted ? preview.implicitHeight : 0
            opacity: wanted ? 1 : 0
            visible: opacity > 0
            clip: true
            Behavior on opacity { NumberAnimation { duration: Chrome.durationCalm } }
            Behavior on height { NumberAnimation { duration: Chrome.durationCalm; easing.type: Easing.OutCubic } }

            AttachmentImage {
                id: preview
                width: Math.min(parent.width, 420)
                active: draftImage.visible
                path: draftImage.shownPath
                maxHeight: 280
                borderRadius: 18
            }
            // Over the picture's own corners, and only once it shows.
            RoundButton {
                visible: preview.isShown
                x: preview.x + preview.pictureRect.x + preview.pictureRect.width - width - 6
                y: preview.pictureRect.y + 6
                width: 28
                height: 28
                icon.source: Chrome.icon("x")
                display: AbstractButton.IconOnly
                text: "Remove photo"
                Accessible.name: "Remove photo"
                ToolTip.visible: hovered
                ToolTip.text: "Remove photo"
                onClicked: inputState.clearAttachment()
            }
            Rectangle {
                visible: preview.isShown
                x: preview.x + preview.pictureRect.x + 8
                y: preview.pictureRect.y + preview.pictureRect.height - height - 8
                width: pillRow.implicitWidth + 16
                height: 24
                radius: Chrome.radiusCard
                color: Chrome.photoBadge
                Row {
                    id: pillRow
                    anchors.centerIn: parent
                    spacing: 4
                    Icon {
                        iconName: "maximize-2"
                        size: Chrome.iconTiny
                        color: Chrome.textOnAccent
                    }
                    Text {
                        font.family: Chrome.fontFamily
                        text: "Tap to preview"
                        color: Chrome.textOnAccent
                        font.pixelSize: Chrome.fontCaption
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
            }
        }

        // The draft's voice note.
        Rectangle {
            id: voiceDraft
            visible: inputState.hasAttachment && inputState.attachmentType === "audio"
            width: Math.min(parent.width, 420)
            height: visible ? 56 : 0
            radius: Chrome.radiusCard
            color: Chrome.surface
            border.width: 1
            border.color: Chrome.surfaceBorder

            Rectangle {
                id: waveBadge
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                width: 36
                height: 36
                radius: width / 2
                color: Chrome.chip
                Icon {
                    iconName: "audio-lines"
                    size: Chrome.iconLarge
                    anchors.centerIn: parent
                    color: Chrome.accent
                }
            }
            Column {
                anchors { left: waveBadge.right; leftMargin: 10; verticalCenter: parent.verticalCenter }
                spacing: 2
                Text {
                    font.family: Chrome.fontFamily
                    text: "Voice note ready"
                    color: Chrome.text
                    font.pixelSize: Chrome.fontBody
                    font.weight: Font.DemiBold
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Row {
                    spacing: 4
                    Icon {
                        iconName: "clock"
                        size: Chrome.iconTiny
                        anchors.verticalCenter: parent.verticalCenter
                        color: Chrome.secondaryText
                    }
                    Text {
                        font.family: Chrome.fontFamily
                        text: inputState.attachmentDurationLabel
                        color: Chrome.secondaryText
                        font.pixelSize: Chrome.fontSmall
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
            }
            RoundButton {
                anchors { right: parent.right; rightMargin: 10; verticalCenter: parent.verticalCenter }
                width: 28
                height: 28
                icon.source: Chrome.icon("x")
                display: AbstractButton.IconOnly
                text: "Remove voice note"
                Accessible.name: "Remove voice note"
                ToolTip.visible: hovered
                ToolTip.text: "Remove voice note"
                onClicked: inputState.clearAttachment()
            }
        }

        // The compact card of the first link typed. A new link makes a new
        // card; the last one stays while it fades out.
        Item {
            id: linkBlock
            readonly property bool wanted: inputState.linkPreviewUrl.length > 0 && LinkPreviews.enabled
            property string shownUrl
            onWantedChanged: if (wanted) shownUrl = inputState.linkPreviewUrl
            Connections {
                target: inputState
                function onLinkPreviewUrlChanged(): void {
                    if (linkBlock.wanted)
                        linkBlock.shownUrl = inputState.linkPreviewUrl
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
                tooltip: "Add attachment"
                onClicked: if (!inputState.isRecording) attachmentSheet.open()
            }
            ToolbarButton {
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 2
                iconName: inputState.isRecording ? "square" : "mic"
                tooltip: inputState.isRecording ? "Stop recording" : "Record voice note"
                isActive: inputState.isRecording
                onClicked: inputState.toggleRecording()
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

                    placeholderText: "Write a note…"
                    wrapMode: inputState.hasLongRun ? TextEdit.WrapAnywhere : TextEdit.Wrap
                    enabled: !inputState.isRecording
                    // The sent draft stays as it is until the store has it.
                    readOnly: inputState.isSending
                    color: Chrome.text
                    font.pixelSize: Chrome.fontMedium
                    textFormat: TextEdit.PlainText
                    Accessible.role: Accessible.EditableText
                    Accessible.name: "Note"
                    background: Rectangle {
                        radius: Chrome.radiusControl
                        color: Chrome.surface
                        border.color: field.activeFocus ? Chrome.accent : Chrome.surfaceBorder
                        border.width: 1
                    }
                    onTextChanged: inputState.handleTextChanged(text)

                    // Enter (Return or the keypad's) sends; with Shift it breaks the line.
                    function isSend(event: KeyEvent): bool {
                        return (event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                               && !(event.modifiers & Qt.ShiftModifier)
                    }
                    Keys.onPressed: (event) => {
                        if (isSend(event)) {
                            // Plain Enter never breaks the line, even with nothing to send.
                            event.accepted = true
                            inputState.submit()
                        } else if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {
                            // Tab only keeps the focus here; it types nothing.
                            event.accepted = true
                        } else if (event.matches(StandardKey.Paste)) {
                            event.accepted = true
                            if (inputState.acceptPaste(field.selectedText.length))
                                field.paste()
                        }
                    }
                    Keys.onReleased: (event) => { if (isSend(event)) event.accepted = true }

                    FontMetrics { id: fontMetrics; font: field.font }
                }
            }

            AbstractButton {
                id: send
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 2
                width: 32
                height: 32
                enabled: inputState.canSend
                focusPolicy: Qt.NoFocus
                text: "Send"
                Accessible.role: Accessible.Button
                Accessible.name: "Send"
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
                onClicked: inputState.submit()
            }
        }

        // While a voice note is recorded.
        RecordingIndicator {
            width: parent.width
            visible: inputState.isRecording
            elapsedLabel: inputState.recordingDisplayTime
            onCancel: inputState.cancelRecording()
            onStop: inputState.toggleRecording()
        }
    }

    // Rises from the bottom edge of the window, its top corners rounded.
    Popup {
        id: attachmentSheet
        parent: Overlay.overlay
        modal: true
        // Takes the keyboard, so that Escape lowers it.
        focus: true
        // How far the sheet has risen: 0 below the window's edge, 1 in place.
        // The sheet stands in place and its drawing moves, so the window
        // never has to fit a sheet that is half outside it.
        property real rise: 0
        readonly property real drop: (1 - rise) * height
        width: parent ? parent.width : 0
        // Set outright: left to the popup, the height is taken before the
        // options are laid out and the sheet opens cut short.
        height: implicitContentHeight + topPadding + bottomPadding
        x: 0
        y: parent ? parent.height - height : 0
        padding: 16
        // While up, the pages behind leave the accessibility tree.
        ModalLayer { within: attachmentSheet.contentItem; active: attachmentSheet.visible }
        Overlay.modal: Rectangle { color: Chrome.scrim }
        enter: Transition {
            NumberAnimation { target: attachmentSheet; property: "rise"; from: 0; to: 1; duration: Chrome.durationCalm; easing.type: Easing.OutCubic }
        }
        exit: Transition {
            NumberAnimation { target: attachmentSheet; property: "rise"; from: 1; to: 0; duration: Chrome.durationNormal; easing.type: Easing.InCubic }
        }
        background: Rectangle {
            color: Chrome.surface
            radius: Chrome.radiusSheet
            transform: Translate { y: attachmentSheet.drop }
            // The bottom corners meet the window's edge square.
            Rectangle {
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                height: parent.radius
                color: parent.color
            }
        }
        contentItem: Column {
            spacing: 8
            transform: Translate { y: attachmentSheet.drop }
            Text {
                font.family: Chrome.fontFamily
                text: "Add Attachment"
                color: Chrome.text
                font.pixelSize: Chrome.fontLarge
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            AttachmentOption {
                width: parent.width
                iconName: "images"
                label: "Photo library"
                onClicked: {
                    attachmentSheet.close()
                    inputState.pickImage()
                }
            }
            AttachmentOption {
                visible: inputState.hasAttachment
                width: parent.width
                iconName: "trash-2"
                label: "Remove attachment"
                isDestructive: true
                onClicked: {
                    attachmentSheet.close()
                    inputState.clearAttachment()
                }
            }
        }
    }
}
