// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quillery.Chrome
import Quillery.Data
import Quillery.Notes.Dialogs

// Edits a note's text and may mark its attachment for removal. Yields
// {content (trimmed), removeAttachment}; closing any other way yields nothing.
DialogCard {
    id: dialog

    title: qsTr("Edit Note")
    cardWidth: 540
    maxCardHeight: 680
    primaryLabel: qsTr("Save Changes")
    primaryEnabled: editor.canSave
    onPrimaryTriggered: _handleSave()
    initialFocusItem: textArea

    function _handleSave(): void {
        if (editor.canSave)
            dialog.accept(editor.result())
    }

    NoteEditorState {
        id: editor
        content: dialog.request ? dialog.request.args["content"] : ""
        text: textArea.text
        attachmentType: dialog.request ? dialog.request.args["attachmentType"] : ""
        attachmentPath: dialog.request ? dialog.request.args["attachmentPath"] : ""
        removeAttachment: dialog.request ? dialog.request.args["removeAttachment"] === true : false
    }

    // Why the last save did not go through; the text above is as it was typed.
    readonly property string _failure: dialog.request && dialog.request.args["failure"] ? dialog.request.args["failure"] : ""

    Flickable {
        id: scroller
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        implicitHeight: content.implicitHeight + 40
        contentHeight: content.implicitHeight + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: content
            x: 20
            y: 20
            width: scroller.width - 40
            spacing: 16

            Text {
                objectName: "editorFailure"
                visible: dialog._failure.length > 0
                width: parent.width
                wrapMode: Text.Wrap
                font.family: Chrome.fontFamily
                font.pixelSize: Chrome.fontSmall
                color: Chrome.destructive
                text: dialog._failure
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
            }

            // A very long note opens a part at a time.
            Row {
                visible: editor.partCount > 1
                width: parent.width
                spacing: 12
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    font.family: Chrome.fontFamily
                    text: qsTr("Part %1 of %2").arg(editor.partIndex + 1).arg(editor.partCount)
                    color: Chrome.secondaryText
                    font.pixelSize: Chrome.fontSmall
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                BorderedButton {
                    objectName: "previousPart"
                    label: qsTr("Previous Part")
                    iconName: "chevron-left"
                    enabled: editor.partIndex > 0
                    onPressedAction: editor.goToPart(editor.partIndex - 1)
                }
                BorderedButton {
                    objectName: "nextPart"
                    label: qsTr("Next Part")
                    enabled: editor.partIndex + 1 < editor.partCount
                    onPressedAction: editor.goToPart(editor.partIndex + 1)
                }
            }

            Rectangle {
                width: parent.width
                // At least four lines; grows with the text, the body scrolls.
                height: Math.max(textArea.implicitHeight, 4 * textMetrics.lineSpacing + textArea.topPadding + textArea.bottomPadding) + 4
                radius: Chrome.radiusMedium
                color: Chrome.surface
                border.width: textArea.activeFocus ? 2 : 1
                border.color: textArea.activeFocus ? Chrome.accent : Chrome.surfaceBorder

                FontMetrics { id: textMetrics; font: textArea.font }

                TextArea {
                    id: textArea
                    objectName: "editorField"
                    font.family: Chrome.fontFamily
                    anchors.fill: parent
                    anchors.margins: 2
                    focus: true
                    text: editor.partText
                    // The cursor waits at the end of the text, where an
                    // addition goes; a note edited in parts opens at its start.
                    Component.onCompleted: if (editor.partCount <= 1) cursorPosition = length
                    placeholderText: qsTr("Type your note here...")
                    placeholderTextColor: Chrome.secondaryText
                    color: Chrome.text
                    font.pixelSize: Chrome.fontMedium
                    wrapMode: TextEdit.Wrap
                    selectByMouse: true
                    background: null
                    Accessible.name: qsTr("Type your note here...")
                    // Tab moves on to the dialog's buttons, as in every other
                    // field; Ctrl+Tab types a tab where one is wanted.
                    Keys.onPressed: (event) => {
                        if (event.key !== Qt.Key_Tab && event.key !== Qt.Key_Backtab)
                            return
                        event.accepted = true
                        if (event.key === Qt.Key_Tab && (event.modifiers & Qt.ControlModifier))
                            textArea.insert(textArea.cursorPosition, "\t")
                        else
                            Chrome.focusNext(textArea, event.key === Qt.Key_Tab && !(event.modifiers & Qt.ShiftModifier))
                    }
                    onCursorRectangleChanged: {
                        const y = parent.y + content.y + cursorRectangle.y
                        if (y < scroller.contentY)
                            scroller.contentY = y
                        else if (y + cursorRectangle.height > scroller.contentY + scroller.height)
                            scroller.contentY = y + cursorRectangle.height - scroller.height + 8
                    }
                }
            }

            AttachmentEditorPreview {
                width: parent.width
                visible: editor.hasAttachment
                mediaKind: editor.mediaKind
                attachmentPath: editor.attachmentPath
                kindLabel: editor.kindLabel
                isAttachmentAudio: editor.mediaKind === AttachmentType.Audio
                durationMs: dialog.request && typeof dialog.request.args["attachmentDurationMs"] === "number"
                            ? dialog.request.args["attachmentDurationMs"] : -1
                isMarkedForRemoval: editor.removeAttachment
                onToggleRemoval: editor.toggleAttachmentRemoval()
            }
        }
    }
}
