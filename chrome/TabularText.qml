// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import Quillery.Chrome

// A counting time ("01:23") in the app's font with tabular figures: every
// digit sits in a cell as wide as the widest digit, so the digits do not
// move as they count. (Qt 6.4's text has no font features to ask for it.)
Row {
    id: tabular

    property string text
    property color color: Chrome.text
    property int pixelSize: Chrome.fontBody
    property int weight: Font.Normal

    Accessible.role: Accessible.StaticText
    Accessible.name: text

    FontMetrics {
        id: metrics
        font.family: Chrome.fontFamily
        font.pixelSize: tabular.pixelSize
        font.weight: tabular.weight
    }
    readonly property real digitWidth: {
        let widest = 0
        for (let digit = 0; digit <= 9; ++digit)
            widest = Math.max(widest, metrics.advanceWidth(String(digit)))
        return Math.ceil(widest)
    }

    Repeater {
        model: tabular.text.length
        delegate: Text {
            required property int index
            readonly property string glyph: tabular.text.charAt(index)
            width: glyph >= "0" && glyph <= "9" ? tabular.digitWidth : implicitWidth
            horizontalAlignment: Text.AlignHCenter
            text: glyph
            color: tabular.color
            font.family: Chrome.fontFamily
            font.pixelSize: tabular.pixelSize
            font.weight: tabular.weight
            Accessible.ignored: true
        }
    }
}
