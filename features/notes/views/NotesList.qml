// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Quillery

// The chat column: row 0 (the newest note) sits at the bottom edge and the
// list starts there; delegates are made as they scroll into view.
ListView {
    id: list

    property AppDatabase database
    // A thread's reply list offers neither Reply nor View thread, and its
    // bubbles carry no stack chips.
    property bool hasThreadActions: true
    property bool showsStackLabels: true

    signal replyRequested(int row)
    signal viewThreadRequested(int row)
    signal moveRequested(int row)
    signal editRequested(int row)
    signal deleteRequested(int row)

    verticalLayoutDirection: ListView.BottomToTop
    clip: true
    reuseItems: false
    cacheBuffer: 400
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}
    Accessible.role: Accessible.List
    Accessible.name: "Notes"

    header: Item { height: 8 }
    footer: Item { height: 8 }

    delegate: MacOSNoteBubble {
        width: list.width
        database: list.database
        showReply: list.hasThreadActions
        showViewThread: list.hasThreadActions
        showStackLabel: list.showsStackLabels
        onReplyRequested: (row) => list.replyRequested(row)
        onViewThreadRequested: (row) => list.viewThreadRequested(row)
        onMoveRequested: (row) => list.moveRequested(row)
        onEditRequested: (row) => list.editRequested(row)
        onDeleteRequested: (row) => list.deleteRequested(row)
    }
}
