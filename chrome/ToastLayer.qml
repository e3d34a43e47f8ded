// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quillery.Chrome

// Every toast on screen, stacked at the top centre just below the title bar,
// the newest on top. Its owner puts it in the window's overlay, above every
// dialog, so a toast is never hidden by the dialog that caused it; it takes
// no input.
Item {
    id: layer

    // Toasts start below this line, clear of the title bar and its window buttons.
    property real topInset: 60

    anchors.fill: parent
    z: 1000000

    Repeater {
        model: Services.toasts
        delegate: ToastCard {
            required property int index
            x: (layer.width - width) / 2
            y: layer.topInset
            z: index
        }
    }
}
