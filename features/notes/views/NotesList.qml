// SPDX-License-Identifier: GPL-3.0-or-later
// Not "pragma ComponentBehavior: Bound": Qt 6.4 cannot make a list's header
// and footer in a bound file.
import QtQuick
import QtQuick.Controls
import Quillery.Notes.Views

// The chat column: row 0 (the newest note) sits at the bottom edge and the
// list starts there; delegates are made as they scroll into view.
ListView {
    id: list

    // What the bubbles' actions do, by note id.
    property NoteActions actions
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
    onContentYChanged: {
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
