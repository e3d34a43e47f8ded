// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import Quillery.Chrome

// Close, minimise and zoom, drawn by the app because the window has no system
// title bar. The glyphs show while the pointer is over the group.
Row {
    id: buttons

    spacing: 8

    HoverHandler { id: groupHover }

    Repeater {
        model: [
            { name: qsTr("Close"), colour: Chrome.windowClose, edge: Chrome.windowCloseEdge, glyph: "close" },
            { name: qsTr("Minimize"), colour: Chrome.windowMinimize, edge: Chrome.windowMinimizeEdge, glyph: "minimize" },
            //: The window button that makes the window fill the screen, or brings it back.
            { name: qsTr("Zoom"), colour: Chrome.windowZoom, edge: Chrome.windowZoomEdge, glyph: "zoom" }
        ]

        delegate: Rectangle {
            id: button

            required property var modelData
            readonly property string name: modelData.name
            readonly property color colour: modelData.colour
            readonly property color edge: modelData.edge
            readonly property string glyph: modelData.glyph

            width: 12
            height: 12
            radius: width / 2
            color: tap.pressed ? Qt.darker(colour, 1.2) : colour
            border.width: 0.5
            border.color: edge

            Accessible.role: Accessible.Button
            Accessible.name: name
            Accessible.onPressAction: button.activate()

            function activate(): void {
                if (glyph === "close")
                    Services.window.close()
                else if (glyph === "minimize")
                    Services.window.minimize()
                else
                    Services.window.zoom()
            }

            Canvas {
                anchors.fill: parent
                visible: groupHover.hovered
                onPaint: {
                    const ctx = getContext("2d")
                    ctx.reset()
                    ctx.strokeStyle = Chrome.windowGlyph
                    ctx.lineWidth = 1.2
                    ctx.beginPath()
                    if (button.glyph === "close") {
                        ctx.moveTo(3.5, 3.5); ctx.lineTo(8.5, 8.5)
                        ctx.moveTo(8.5, 3.5); ctx.lineTo(3.5, 8.5)
                    } else if (button.glyph === "minimize") {
                        ctx.moveTo(3, 6); ctx.lineTo(9, 6)
                    } else {
                        ctx.moveTo(6, 3); ctx.lineTo(6, 9)
                        ctx.moveTo(3, 6); ctx.lineTo(9, 6)
                    }
                    ctx.stroke()
                }
            }

            TapHandler {
                id: tap
                onTapped: button.activate()
            }
        }
    }
}
