// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import Quillery.Chrome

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
