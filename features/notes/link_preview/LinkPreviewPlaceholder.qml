// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quillery.Chrome

// While a link's page is read: a neutral box with a small spinner.
Rectangle {
    id: placeholder

    property bool compact: false
    property bool isDark: Chrome.isDark

    implicitHeight: compact ? 96 : 180
    radius: Chrome.radiusControl
    color: Chrome.placeholderFill

    BusyIndicator {
        anchors.centerIn: parent
        width: 24
        height: 24
        running: placeholder.visible
        Accessible.name: qsTr("Loading link preview")
    }
}
