// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import Quillery.Chrome

// A section heading of the appearance settings.
Text {
    property string title
    property bool isDark: Chrome.isDark

    text: title
    color: isDark ? "#F2F2F7" : "#1D1D1F"
    font.pixelSize: 15
    font.weight: Font.DemiBold
    Accessible.role: Accessible.Heading
    Accessible.name: title
}
