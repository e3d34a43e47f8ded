// SPDX-License-Identifier: GPL-3.0-or-later
// Not "pragma ComponentBehavior: Bound": Qt 6.4 cannot make a Loader's
// component of a bound file (the link card and the hover actions load on
// demand), nor a delegate chooser's.
import QtQuick
import QtQuick.Controls
import Qt.labs.qmlmodels
import Quillery.Chrome
import Quillery.Data
import Quillery.Notes.LinkPreview
import Quillery.Notes.Views

// One note: its stack chip, then its parts (text, photo, voice note, link
// card) each drawn by its own component, the time with the reply count, and
// a 32 px column of hover actions beside it. From the keyboard the list
// moves the focus from bubble to bubble; the focused one is ringed, Return
// opens its thread and the menu key (or Shift+F10) opens its actions as a
// menu: those of the hover column, then what its parts offer.
Item {
    id: bubble

    required property real noteId
    required property bool hasText
    required property string stackLabel
    required property string timestamp
    required property int attachmentType
    required property string attachmentPath
    required property real attachmentDurationMs
    required property string link
    required property string shownText
    // The shown text's formatting (empty for plain text), what a screen
    // reader hears of it, and its task items ({text, done}).
    required property string richText
    required property string spokenText
    required property var taskItems
    readonly property bool _formatted: Formatting.enabled && bubble.richText.length > 0
    required property bool isLong
    required property bool isExpanded
    required property bool hasMore
    required property int replyCount
    required property bool hasLongRun
    // NotePart kinds, top to bottom.
    required property var parts

    // What the actions do; the page that shows the list gives it.
    property NoteActions actions
    property bool showStackLabel: true

    // Show more / Show less on a long note.
    signal showMoreRequested()
    signal showLessRequested()
    // The keyboard menu's requests to the parts.
    signal photoRequested()
    signal playbackRequested()

    // The actions of the hover column, by id, in its order.
    readonly property var hoverActions: {
        const entries = []
        if (bubble.actions !== null && bubble.actions.offersReply)
            //: A button on a note: write a reply to it.
            entries.push({ id: "reply", icon: "reply", label: qsTr("Reply") })
        if (bubble.actions !== null && bubble.actions.offersViewThread && bubble.replyCount > 0)
            entries.push({ id: "viewThread", icon: "messages-square", label: qsTr("View thread") })
        entries.push({ id: "move", icon: "folder", label: qsTr("Move to stack") })
        //: A button on a note: change its text or attachment.
        entries.push({ id: "edit", icon: "pencil", label: qsTr("Edit") })
        entries.push({ id: "delete", icon: "trash-2", label: qsTr("Delete"), destructive: true })
        return entries
    }
    // The keyboard menu: the hover column's actions, then the parts'.
    function menuActions(): var {
        const entries = bubble.hoverActions.slice()
        if (bubble.hasText && bubble.hasMore)
            entries.push({ id: "showMore", label: qsTr("Show more") })
        if (bubble.hasText && bubble.isExpanded)
            entries.push({ id: "showLess", label: qsTr("Show less") })
        if (bubble.attachmentType === AttachmentType.Image)
            //: A menu entry on a note with a photo: show the photo in the whole window.
            entries.push({ id: "openPhoto", label: qsTr("Open photo") })
        if (bubble.attachmentType === AttachmentType.Audio)
            //: A menu entry on a note with a voice note: play it, or pause it while it plays.
            entries.push({ id: "playVoice", label: qsTr("Play or pause") })
        if (bubble.link.length > 0)
            //: A menu entry on a note with a link: open the link in the browser.
            entries.push({ id: "openLink", label: qsTr("Open link") })
        // Each box of a checklist, ticked from the keyboard as by a click.
        if (bubble._formatted && bubble.actions !== null) {
            for (let i = 0; i < bubble.taskItems.length; ++i) {
                const item = bubble.taskItems[i]
                const label = item.done
                    //: A menu entry on a note with a checklist: untick one of its ticked items.
                    ? qsTr("Untick “%1”").arg(item.text)
                    //: A menu entry on a note with a checklist: tick one of its items.
                    : qsTr("Tick “%1”").arg(item.text)
                entries.push({ id: "task:" + i, label: label })
            }
        }
        return entries
    }
    function perform(actionId: string): void {
        const acts = bubble.actions
        switch (actionId) {
        case "reply": if (acts) acts.reply(bubble.noteId); break
        case "viewThread": if (acts) acts.viewThread(bubble.noteId); break
        case "move": if (acts) acts.moveToStack(bubble.noteId); break
        case "edit": if (acts) acts.edit(bubble.noteId); break
        case "delete": if (acts) acts.remove(bubble.noteId); break
        case "showMore": bubble.showMoreRequested(); break
        case "showLess": bubble.showLessRequested(); break
        case "openPhoto": bubble.photoRequested(); break
        case "playVoice": bubble.playbackRequested(); break
        case "openLink": Services.openLink(bubble.link); break
        default: bubble.followLink(actionId); break
        }
    }
    // A link of the formatted text: a task item's box ticks it, any other opens in the browser.
    function followLink(link: string): void {
        if (link.startsWith("task:")) {
            if (bubble.actions)
                bubble.actions.toggleTask(bubble.noteId, parseInt(link.slice(5)))
        } else if (link.length > 0) {
            Services.openLink(link)
        }
    }
    // Return on a focused bubble: its thread where the list offers threads,
    // else its menu.
    function activate(): void {
        if (bubble.actions !== null && bubble.actions.offersViewThread)
            bubble.actions.viewThread(bubble.noteId)
        else
            bubble.openActionsMenu()
    }
    readonly property bool menuOpen: menuLoader.item !== null && menuLoader.item.visible
    function openActionsMenu(): void {
        menuLoader.active = true
        const menu = menuLoader.item
        menu.entries = bubble.menuActions()
        menu.popup(box, Math.min(box.width, 48), Math.min(box.height, 24))
    }
    // Qt calls it for a screen reader's "show menu" action.
    function accessibleShowMenuAction(): void { bubble.openActionsMenu() }
    Accessible.onPressAction: bubble.activate()

    // Reached by the list's arrow keys, not by Tab. A bubble given the
    // keyboard back (after a dialog) is the list's current row again.
    activeFocusOnTab: false
    required property int index
    onActiveFocusChanged: if (activeFocus && ListView.view) ListView.view.currentIndex = index
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier))) {
            event.accepted = true
            bubble.openActionsMenu()
        } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            event.accepted = true
            bubble.activate()
        }
    }

    // As wide as its list from the first moment, before its parts are made:
    // a photo sized against no width would change height once laid out.
    width: ListView.view ? ListView.view.width : 0

    // The row is as tall as its bubble, whatever its actions need: rows are
    // spaced alike. The actions of a short bubble reach up past its top, so a
    // hovered row stays above its neighbours and keeps the pointer there.
    implicitHeight: box.height + 8
    z: rowHover.hovered ? 2 : 0
    containmentMask: hoverArea
    Item {
        id: hoverArea
        y: Math.min(0, actionColumn.y)
        width: bubble.width
        height: bubble.height - y
    }

    // One list item for a screen reader: the note's text, then its time,
    // stack and replies.
    Accessible.role: Accessible.ListItem
    Accessible.name: bubble.hasText ? (bubble._formatted ? bubble.spokenText : bubble.shownText)
                   : bubble.attachmentType === AttachmentType.Image ? qsTr("Photo")
                   : bubble.attachmentType === AttachmentType.Audio ? qsTr("Voice note") : ""
    Accessible.description: bubble._spokenDetails
    readonly property string _spokenDetails: {
        let details = bubble.timestamp
        if (bubble.showStackLabel && bubble.stackLabel.length > 0)
            details += ", " + bubble.stackLabel
        if (bubble.replyCount === 1)
            details += ", " + qsTr("%n reply", "", 1)
        else if (bubble.replyCount > 1)
            details += ", " + qsTr("%n replies", "", bubble.replyCount)
        return details
    }

    HoverHandler { id: rowHover }

    // Entrance: 300 ms ease-out, from transparent and 10 px lower.
    property real entrance: 0
    Component.onCompleted: {
        // From here on the parts change only when they differ (below).
        bubble._shownParts = bubble._shownParts
        entranceAnimation.start()
    }
    // A pooled bubble comes back as another note: shown at once, its text
    // scrolled to the top, its actions made again on the next hover.
    ListView.onReused: {
        bubble._pooled = false
        entranceAnimation.complete()
        bubble.reused()
        bubble._hasBeenHovered = false
        bubble._layOutNow()
    }
    signal reused()
    // A column places its items, and takes its height, in the next frame's
    // layout: a bubble back from the pool with other parts would keep the
    // last note's height while the list places it, then grow or shrink and
    // move every row above it. Laid out now, it is placed at its own height.
    function _layOutNow(): void {
        column.forceLayout()
    }

    // The parts drawn; made again only when the note's parts differ, not
    // each time the list says its text arrived. Bound at first, so that the
    // parts (a photo's frame among them) are made with the bubble and it is
    // laid out at its full height, not grown once the list placed it.
    property var _shownParts: bubble.parts
    onPartsChanged: {
        if (String(parts) !== String(_shownParts)) {
            _shownParts = parts
            column.forceLayout()
        }
    }
    // A bubble in the pool is off screen: its link card lets go of its link,
    // so that a link scrolled past before its turn is never read. The card
    // itself stays: made again on every reuse, it would change the bubble's
    // height after the list placed it, and the list would keep trading
    // bubbles at the edge of its buffer.
    property bool _pooled: false
    ListView.onPooled: bubble._pooled = true

    NumberAnimation {
        id: entranceAnimation
        target: bubble
        property: "entrance"
        from: 0
        to: 1
        duration: Chrome.durationSlow
        easing.type: Easing.OutQuad
    }
    opacity: entrance
    transform: Translate { y: (1 - bubble.entrance) * 10 }

    // The ring stands outside the bubble, which clips what it holds.
    Item {
        x: box.x
        y: box.y
        width: box.width
        height: box.height
        FocusRing { shown: bubble.activeFocus; controlRadius: Chrome.radiusBubble }
    }

    Rectangle {
        id: box
        objectName: "noteBox"
        anchors.left: parent.left
        anchors.leftMargin: 16
        y: 4
        width: Math.min(560, bubble.width - 16 - 16 - 32 - 8)
        height: column.implicitHeight + 20
        // Marks stacked high above or below a line stay inside the bubble.
        clip: true
        radius: Chrome.radiusBubble
        color: Chrome.surface
        border.color: Chrome.surfaceBorder
        border.width: 1

        Column {
            id: column
            x: 12
            y: 10
            width: parent.width - 24
            spacing: 6

            // The column's narrow rows keep to the side the text starts on
            // (the right in a language written from right to left).
            Rectangle {
                anchors.left: parent.left
                visible: bubble.showStackLabel && bubble.stackLabel.length > 0
                width: chipText.implicitWidth + 16
                height: 20
                radius: Chrome.radiusControl
                color: Chrome.chip
                Text {
                    id: chipText
                    font.family: Chrome.fontFamily
                    anchors.centerIn: parent
                    text: bubble.stackLabel
                    color: Chrome.accent
                    font.pixelSize: Chrome.fontCaption
                    font.weight: Font.Medium
                }
                TapHandler { onTapped: if (bubble.actions) bubble.actions.moveToStack(bubble.noteId) }
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                Accessible.role: Accessible.Button
                Accessible.name: bubble.stackLabel
            }

            Repeater {
                model: bubble._shownParts
                delegate: DelegateChooser {
                    DelegateChoice {
                        roleValue: NotePart.Text
                        delegate: textPart
                    }
                    DelegateChoice {
                        roleValue: NotePart.Photo
                        delegate: photoPart
                    }
                    DelegateChoice {
                        roleValue: NotePart.Voice
                        delegate: voicePart
                    }
                    DelegateChoice {
                        roleValue: NotePart.Link
                        delegate: linkPart
                    }
                }
            }

            Row {
                anchors.left: parent.left
                spacing: 6
                Text {
                    font.family: Chrome.fontFamily
                    text: bubble.timestamp
                    color: Chrome.secondaryText
                    font.pixelSize: Chrome.fontCaption
                }
                Icon {
                    iconName: "message-circle"
                    size: Chrome.iconTiny
                    visible: bubble.replyCount > 0
                    color: Chrome.secondaryText
                }
                Text {
                    font.family: Chrome.fontFamily
                    visible: bubble.replyCount > 0
                    text: bubble.replyCount
                    color: Chrome.secondaryText
                    font.pixelSize: Chrome.fontCaption
                }
            }
        }
    }

    // The text. A long note shows its beginning; expanded, it scrolls inside
    // the bubble, so no row grows taller than the window. A long note comes
    // out a stretch at a time; "Show less" folds it again.
    Component {
        id: textPart
        Column {
            id: textColumn
            width: column.width
            spacing: column.spacing
            Flickable {
                id: textView
                visible: bubble.hasText
                width: parent.width
                height: Math.min(noteText.implicitHeight, 480)
                contentWidth: width
                contentHeight: noteText.implicitHeight
                // Up and down only: the text never moves sideways in its bubble.
                flickableDirection: Flickable.VerticalFlick
                interactive: contentHeight > height
                boundsBehavior: Flickable.StopAtBounds
                clip: interactive
                // Most notes never scroll inside their bubble: the scroll bar
                // is made the first time one does, and kept for the bubble's life.
                function ensureScrollBar() {
                    if (interactive && !ScrollBar.vertical)
                        ScrollBar.vertical = scrollBar.createObject(textView)
                }
                onInteractiveChanged: ensureScrollBar()
                Component.onCompleted: ensureScrollBar()
                Component {
                    id: scrollBar
                    ScrollBar { policy: textView.interactive ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff }
                }

                TextEdit {
                    id: noteText
                    objectName: "noteText"
                    font.family: Chrome.fontFamily
                    width: textView.width
                    text: bubble._formatted ? bubble.richText : bubble.shownText
                    readOnly: true
                    selectByMouse: true
                    // A click selects but leaves the keyboard with the list,
                    // whose arrows walk the bubbles.
                    activeFocusOnPress: false
                    // Word wrapping a megabyte without spaces takes seconds; such text wraps anywhere.
                    wrapMode: bubble.hasLongRun ? TextEdit.WrapAnywhere : TextEdit.Wrap
                    color: Chrome.text
                    font.pixelSize: Chrome.fontMedium
                    textFormat: bubble._formatted ? TextEdit.RichText : TextEdit.PlainText
                    onLinkActivated: (link) => bubble.followLink(link)
                    HoverHandler {
                        enabled: noteText.hoveredLink.length > 0
                        cursorShape: Qt.PointingHandCursor
                    }
                    // The bubble's list item already reads the text.
                    Accessible.ignored: true
                }
            }

            // A long note comes out a stretch at a time; "Show less" folds it again.
            Row {
                anchors.left: parent.left
                visible: bubble.hasText && bubble.isLong
                spacing: 16
                Repeater {
                    model: [
                        { label: qsTr("Show more"), shown: bubble.hasMore, more: true },
                        { label: qsTr("Show less"), shown: bubble.isExpanded, more: false }
                    ]
                    delegate: AbstractButton {
                        id: toggle
                        required property var modelData
                        visible: modelData.shown
                        focusPolicy: Qt.NoFocus
                        implicitWidth: toggleText.implicitWidth
                        implicitHeight: 18
                        text: modelData.label
                        Accessible.role: Accessible.Button
                        Accessible.name: text
                        HoverHandler { cursorShape: Qt.PointingHandCursor }
                        onClicked: modelData.more ? bubble.showMoreRequested() : bubble.showLessRequested()
                        contentItem: Text {
                            id: toggleText
                            font.family: Chrome.fontFamily
                            text: toggle.text
                            color: Chrome.accent
                            font.pixelSize: Chrome.fontSmall
                            font.weight: Font.Medium
                        }
                        background: null
                    }
                }
            }
            Connections {
                target: bubble
                function onReused(): void {
                    textView.contentX = 0
                    textView.contentY = 0
                    textColumn.forceLayout()
                }
            }
        }
    }

    // A photo: its state and its preview window come with the part.
    Component {
        id: photoPart
        AttachmentImage {
            id: photo
            width: column.width
            path: bubble.attachmentPath
            maxHeight: 320
            borderRadius: Chrome.radiusControl
            Connections {
                target: bubble
                function onPhotoRequested(): void { photo.openPreview() }
            }
        }
    }

    // A voice note: its player belongs to the bubble and stops when the bubble goes.
    Component {
        id: voicePart
        VoiceNotePlayer {
            id: player
            anchors.left: parent ? parent.left : undefined
            width: Math.min(column.width, 360)
            path: bubble.attachmentPath
            duration: bubble.attachmentDurationMs
            takesTab: false
            Connections {
                target: bubble
                function onPlaybackRequested(): void { player.playerState.togglePlayback() }
            }
        }
    }

    // The first link's card, while previews are on.
    Component {
        id: linkPart
        Loader {
            active: LinkPreviews.enabled
            visible: active
            width: column.width
            sourceComponent: NoteLinkPreview {
                url: bubble.link
                compact: false
                active: !bubble._pooled
            }
        }
    }

    // The hover actions are made the first time the pointer comes, not for
    // every bubble scrolled past, and kept so that they can fade out again.
    property bool _hasBeenHovered: false
    Connections {
        target: rowHover
        function onHoveredChanged() { if (rowHover.hovered) bubble._hasBeenHovered = true }
    }

    Loader {
        id: actionColumn
        anchors.left: box.right
        anchors.leftMargin: 4
        // Beside the top of a tall bubble; a short one's actions end at its bottom and reach up.
        y: height <= box.height ? box.y : box.y + box.height - height
        width: 32
        active: bubble._hasBeenHovered
        opacity: rowHover.hovered ? 1 : 0
        visible: opacity > 0
        enabled: rowHover.hovered
        Behavior on opacity { NumberAnimation { duration: Chrome.durationCalm; easing.type: Easing.InOutQuad } }

        sourceComponent: Column {
            width: 32
            spacing: 0

            Repeater {
                model: bubble.hoverActions
                delegate: ActionButton {
                    required property var modelData
                    iconName: modelData.icon
                    tooltip: modelData.label
                    isDestructive: modelData.destructive === true
                    onClicked: bubble.perform(modelData.id)
                }
            }
        }
    }

    // The keyboard's menu of the note's actions, made the first time it opens.
    Loader {
        id: menuLoader
        active: false
        sourceComponent: NoteActionsMenu {
            // The bubble holds the keyboard while the action runs, so that a
            // dialog it opens gives it back to the bubble.
            onChosen: (actionId) => {
                close()
                bubble.forceActiveFocus()
                bubble.perform(actionId)
            }
            // Back to the bubble, unless the action moved the keyboard on (a dialog).
            onClosed: Qt.callLater(() => {
                const focused = bubble.Window.activeFocusItem
                if (!focused || focused === bubble.Window.contentItem || bubble.ListView.view.activeFocus)
                    bubble.forceActiveFocus()
            })
        }
    }
}
