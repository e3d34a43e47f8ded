// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes
import Quillery.Chrome

// The background of one segment of a three-segment selector: only the outer
// corners of the outer segments are rounded.
Shape {
    id: segment

    enum ButtonPosition { Left, Center, Right }

    property int position: SegmentShape.ButtonPosition.Center
    property real radius: Chrome.radiusMedium
    property color fillColor: Chrome.surface
    property color strokeColor: Chrome.surfaceBorder

    readonly property real leftRadius: position === SegmentShape.ButtonPosition.Left ? radius : 0
    readonly property real rightRadius: position === SegmentShape.ButtonPosition.Right ? radius : 0

    ShapePath {
        fillColor: segment.fillColor
        strokeColor: segment.strokeColor
        strokeWidth: 1
        startX: segment.leftRadius
        startY: 0
        PathLine { x: segment.width - segment.rightRadius; y: 0 }
        PathArc { x: segment.width; y: segment.rightRadius; radiusX: segment.rightRadius; radiusY: segment.rightRadius }
        PathLine { x: segment.width; y: segment.height - segment.rightRadius }
        PathArc { x: segment.width - segment.rightRadius; y: segment.height; radiusX: segment.rightRadius; radiusY: segment.rightRadius }
        PathLine { x: segment.leftRadius; y: segment.height }
        PathArc { x: 0; y: segment.height - segment.leftRadius; radiusX: segment.leftRadius; radiusY: segment.leftRadius }
        PathLine { x: 0; y: segment.leftRadius }
        PathArc { x: segment.leftRadius; y: 0; radiusX: segment.leftRadius; radiusY: segment.leftRadius }
    }
}
