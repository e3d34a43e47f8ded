// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Quillery

// Every toast on screen, stacked at the top centre, the newest on top.
Item {
    id: layer

    Repeater {
        model: Toasts
        delegate: MacOSToastNotification {
            required property int index
            x: (layer.width - width) / 2
            y: 20
            z: index
        }
    }
}
