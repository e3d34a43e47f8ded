// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import Quillery.Chrome

// A section heading of the appearance settings.
Text {
    font.family: Chrome.fontFamily
    property string title
    property bool isDark: Chrome.isDark

    text: title
    color: Chrome.text
    font.pixelSize: Chrome.fontLarge
    font.weight: Font.DemiBold
    Accessible.role: Accessible.Heading
    Accessible.name: title
}
