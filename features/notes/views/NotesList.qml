// SPDX-License-Identifier: GPL-3.0-or-later
// Not "pragma ComponentBehavior: Bound": Qt 6.4 cannot make a list's header
// and footer in a bound file.
import QtQuick
import QtQuick.Controls
import Quillery.Notes.Views

// The chat column: row 0 (the newest note) sits at the bottom edge and the
// list starts there; delegates are made as they scroll into view. By
// keyboard, Up and Down walk the bubbles (Page Up and Page Down a screen,
// Home the oldest, End the newest) and the list keeps the focused one in
// sight, reading farther rows as it goes; Escape, Tab, or Down past the
// newest hands the keyboard back (`leaveRequested`): Qt moves Tab along the
// controls before a page's own Tab shortcut sees it, so the list takes it.
ListView {
    id: list

    // What the bubbles' actions do, by note id.
    property NoteActions actions

    signal leaveRequested()

    // Into the list from the composer: the newest note takes the keyboard.
    function focusNewest(): bool {
        if (count === 0)
            return false
        list.forceActiveFocus()
        list._focusRow(0)
        return true
    }
    function _focusRow(row: int): void {
        const target = Math.max(0, Math.min(count - 1, row))
        currentIndex = target
        positionViewAtIndex(target, ListView.Contain)
        if (currentItem)
            currentItem.forceActiveFocus()
    }
    // Rows a screen of bubbles spans, for Page Up and Page Down.
    function _pageRows(): int {
        const shown = currentItem ? Math.max(1, Math.floor(height / Math.max(40, currentItem.height))) : 5
        return Math.max(1, shown - 1)
    }
    keyNavigationEnabled: false
    Keys.onPressed: (event) => {
        if (currentIndex < 0)
            return
        let row = -1
        switch (event.key) {
        case Qt.Key_Up: row = currentIndex + 1; break
        case Qt.Key_Down:
            if (currentIndex === 0) {
                event.accepted = true
                list.leaveRequested()
                return
            }
            row = currentIndex - 1
            break
        case Qt.Key_PageUp: row = currentIndex + _pageRows(); break
        case Qt.Key_PageDown: row = currentIndex - _pageRows(); break
        case Qt.Key_Home: row = count - 1; break
        case Qt.Key_End: row = 0; break
        case Qt.Key_Tab:
            if (event.modifiers & (Qt.ShiftModifier | Qt.ControlModifier | Qt.AltModifier))
                return
            // fall through: Tab leaves the list for the composer
        case Qt.Key_Escape:
            event.accepted = true
            list.leaveRequested()
            return
        default: return
        }
        event.accepted = true
        _focusRow(row)
    }
    // The current row is only the keyboard's: once it has gone elsewhere
    // (the composer, a page), no bubble is kept made for it.
    onActiveFocusChanged: if (!activeFocus) Qt.callLater(list._dropCurrent)
    function _dropCurrent(): void {
        if (!list.activeFocus && !(currentItem && currentItem.menuOpen))
            currentIndex = -1
    }
    // A thread's reply list carries no stack chips.
    property bool showsStackLabels: true

    verticalLayoutDirection: ListView.BottomToTop
    clip: true
    // Bubbles that scroll out are kept in a pool and filled with the next
    // note that scrolls in, so a long scroll makes no new items.
    reuseItems: true
    cacheBuffer: 400
    // No current item: the list would keep its bubble made wherever the row
    // went (the first note, pushed up by every note after it).
    currentIndex: -1
    boundsBehavior: Flickable.StopAtBounds
    // Rows far from the screen are placed by an estimate of their height;
    // when the handle is let go at an end, that end's note is shown itself
    // and not wherever the estimate put it.
    ScrollBar.vertical: ScrollBar {
        onPressedChanged: {
            if (pressed || list.count === 0)
                return
            // Later, once the bar has moved the list for the release itself.
            // Within a pixel of an end is at it: the list moves the bar by
            // its estimates as it places the rows the drag brought in.
            if (position * height < 1)
                Qt.callLater(list.showOldest)
            else if ((1 - position - size) * height < 1)
                Qt.callLater(list.positionViewAtBeginning)
        }
    }
    Accessible.role: Accessible.List
    Accessible.name: qsTr("Notes")

    // Whether the newest note is in sight at the bottom edge. When the list
    // grows or shrinks (a draft's preview comes and goes in the composer
    // below it), a list that showed the newest note keeps showing it whole.
    property bool showsNewest: true
    property real _settledHeight: height
    // What the reader sees stays still while rows below it take their
    // height (a photo, a card, text read on demand, laid out after the list
    // placed its row): the list moves every row it shows when a row below
    // them changes, and one shown row is kept as the anchor and put back
    // where it was. At the newest note the list keeps its foot instead.
    property Item _anchor: null
    property real _anchorY: 0
    property bool _anchoring: false
    function _chooseAnchor(): void {
        let chosen = null
        const children = contentItem.children
        for (let i = 0; i < children.length; ++i) {
            const child = children[i]
            if (!child.visible || child.noteId === undefined || child.y + child.height <= contentY)
                continue
            if (!chosen || child.y < chosen.y)
                chosen = child
        }
        _anchor = chosen
        _anchorY = chosen ? chosen.y : 0
    }
    Connections {
        target: list._anchor
        function onYChanged(): void {
            const anchor = list._anchor
            const moved = anchor.y - list._anchorY
            list._anchorY = anchor.y
            if (list._anchoring || list.showsNewest || list._pinnedToOldest || Math.abs(moved) < 0.5 || !anchor.visible)
                return
            list._anchoring = true
            list.contentY += moved
            list._anchoring = false
        }
    }
    onContentYChanged: {
        if (!_anchoring)
            _chooseAnchor()
        if (height === _settledHeight)
            showsNewest = atYEnd
        if (_pinnedToOldest && !_pinning && contentY > originY + 1)
            _pinnedToOldest = false
    }
    onHeightChanged: {
        _settledHeight = height
        if (showsNewest && count > 0)
            positionViewAtBeginning()
    }
    // The oldest row is placed by its own height, and the list's top edge
    // (the room above it) brought into sight. Bubbles above the screen that
    // get their real height after that would push the top away again: the
    // list stays pinned to it until it is scrolled.
    property bool _pinnedToOldest: false
    property bool _pinning: false
    function showOldest(): void {
        if (count === 0)
            return
        // A bounce or fix-up the release left running would fight the pin.
        cancelFlick()
        positionViewAtIndex(count - 1, ListView.Contain)
        _pinToOldest()
        _pinnedToOldest = true
    }
    function _pinToOldest(): void {
        _pinning = true
        cancelFlick()
        contentY = originY
        _pinning = false
    }
    // Less than a pixel is left alone: the list places its footer by an
    // estimate that wobbles by a fraction with every placing.
    onOriginYChanged: if (_pinnedToOldest && Math.abs(contentY - originY) >= 1) _pinToOldest()
    onMovementStarted: _pinnedToOldest = false
    header: Item { height: 8 }
    // Room above the oldest note for the actions of a short bubble, which reach up.
    footer: Item { height: 48 }

    delegate: NoteBubble {
        width: list.width
        actions: list.actions
        showStackLabel: list.showsStackLabels
        onShowMoreRequested: list.model.showMore(noteId)
        onShowLessRequested: list.model.showLess(noteId)
        // A pooled bubble keeps the note it last showed and is only culled
        // from drawing: hidden, a screen reader does not read that stale
        // note as if it were in the list.
        property bool pooled: false
        visible: !pooled
        ListView.onPooled: pooled = true
        ListView.onReused: pooled = false
    }
}
