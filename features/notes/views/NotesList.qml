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
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}
    Accessible.role: Accessible.List
    Accessible.name: "Notes"

    // Whether the newest note is in sight at the bottom edge. When the list
    // grows or shrinks (a draft's preview comes and goes in the composer
    // below it), a list that showed the newest note keeps showing it whole.
    property bool showsNewest: true
    property real _settledHeight: height
    onContentYChanged: if (height === _settledHeight) showsNewest = atYEnd
    onHeightChanged: {
        _settledHeight = height
        if (showsNewest && count > 0)
            positionViewAtBeginning()
    }
    header: Item { height: 8 }
    // Room above the oldest note for the actions of a short bubble, which reach up.
    footer: Item { height: 48 }

    delegate: NoteBubble {
        width: list.width
        actions: list.actions
        showStackLabel: list.showsStackLabels
        onShowMoreRequested: list.model.showMore(noteId)
        onShowLessRequested: list.model.showLess(noteId)
    }
}
