// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.impl

// One of the bundled icons, `size` pixels square, drawn in `color`.
IconImage {
    id: icon

    property string iconName
    property int size: Chrome.iconMedium

    width: icon.size
    height: icon.size
    sourceSize.width: icon.size
    sourceSize.height: icon.size
    source: icon.iconName.length > 0 ? Chrome.icon(icon.iconName) : ""
}
