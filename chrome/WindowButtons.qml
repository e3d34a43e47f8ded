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
        model: ListModel {
            ListElement { name: "Close"; colour: "#FF5F57"; edge: "#E0443E"; glyph: "close" }
            ListElement { name: "Minimize"; colour: "#FEBC2E"; edge: "#DEA123"; glyph: "minimize" }
            ListElement { name: "Zoom"; colour: "#28C840"; edge: "#1AAB29"; glyph: "zoom" }
        }

        delegate: Rectangle {
            id: button

            required property string name
            required property color colour
            required property color edge
            required property string glyph

            width: 12
            height: 12
            radius: 6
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
                    ctx.strokeStyle = "#80000000"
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
