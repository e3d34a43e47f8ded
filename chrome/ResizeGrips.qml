// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import Quillery.Chrome

// The frameless window's edges and corners: a press there hands the drag to
// the window manager, which resizes the window within its limits.
Item {
    id: grips

    readonly property int edge: 5
    readonly property int corner: 12

    component Grip: MouseArea {
        required property int edges
        acceptedButtons: Qt.LeftButton
        hoverEnabled: true
        Accessible.ignored: true
        onPressed: (mouse) => Services.window.startResizing(edges, mapToGlobal(mouse.x, mouse.y))
    }

    Grip { edges: Qt.LeftEdge; cursorShape: Qt.SizeHorCursor
           x: 0; y: grips.corner; width: grips.edge; height: grips.height - 2 * grips.corner }
    Grip { edges: Qt.RightEdge; cursorShape: Qt.SizeHorCursor
           x: grips.width - grips.edge; y: grips.corner; width: grips.edge; height: grips.height - 2 * grips.corner }
    Grip { edges: Qt.TopEdge; cursorShape: Qt.SizeVerCursor
           x: grips.corner; y: 0; width: grips.width - 2 * grips.corner; height: grips.edge }
    Grip { edges: Qt.BottomEdge; cursorShape: Qt.SizeVerCursor
           x: grips.corner; y: grips.height - grips.edge; width: grips.width - 2 * grips.corner; height: grips.edge }
    Grip { edges: Qt.TopEdge | Qt.LeftEdge; cursorShape: Qt.SizeFDiagCursor
           x: 0; y: 0; width: grips.corner; height: grips.corner }
    Grip { edges: Qt.TopEdge | Qt.RightEdge; cursorShape: Qt.SizeBDiagCursor
           x: grips.width - grips.corner; y: 0; width: grips.corner; height: grips.corner }
    Grip { edges: Qt.BottomEdge | Qt.LeftEdge; cursorShape: Qt.SizeBDiagCursor
           x: 0; y: grips.height - grips.corner; width: grips.corner; height: grips.corner }
    Grip { edges: Qt.BottomEdge | Qt.RightEdge; cursorShape: Qt.SizeFDiagCursor
           x: grips.width - grips.corner; y: grips.height - grips.corner; width: grips.corner; height: grips.corner }
}
