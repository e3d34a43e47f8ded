// SPDX-License-Identifier: GPL-3.0-or-later
pragma Singleton
pragma ComponentBehavior: Bound
import QtQuick

// The chrome's fixed neutral palette, chosen only by light or dark appearance,
// and the accent colours that carry a meaning.
QtObject {
    id: chrome

    property bool isDark: false
    // Off until the first screen has its colours, so a start in dark mode
    // does not fade in from light.
    property bool transitions: false
    // 0 in light, 1 in dark; moves over 200 ms, so the greys blend.
    property real darkness: isDark ? 1 : 0
    Behavior on darkness { enabled: chrome.transitions; NumberAnimation { duration: 200 } }

    // The family every text is set in: the font the user chose.
    property string fontFamily: "Space Grotesk"
    // The colour theme's roles that the chrome shows: the selected sidebar
    // row's icon, placeholder frames and toasts.
    property color themePrimary: "#023047"
    property color themeOnPrimary: "#FFFFFF"
    property color themeSurfaceContainer: "#EEEEF0"
    property color themeSurfaceContainerHigh: "#E8E8EA"
    property color themeOnSurface: "#1D1D1F"
    property color themeOutlineVariant: "#C8C8CC"
    Behavior on themePrimary { enabled: chrome.transitions; ColorAnimation { duration: 200 } }
    Behavior on themeOnPrimary { enabled: chrome.transitions; ColorAnimation { duration: 200 } }
    Behavior on themeSurfaceContainer { enabled: chrome.transitions; ColorAnimation { duration: 200 } }
    Behavior on themeSurfaceContainerHigh { enabled: chrome.transitions; ColorAnimation { duration: 200 } }
    Behavior on themeOnSurface { enabled: chrome.transitions; ColorAnimation { duration: 200 } }
    Behavior on themeOutlineVariant { enabled: chrome.transitions; ColorAnimation { duration: 200 } }

    function blend(light: color, dark: color): color {
        const t = chrome.darkness
        if (t <= 0)
            return light
        if (t >= 1)
            return dark
        return Qt.rgba(light.r + (dark.r - light.r) * t, light.g + (dark.g - light.g) * t,
                       light.b + (dark.b - light.b) * t, light.a + (dark.a - light.a) * t)
    }

    readonly property color pageBackground: blend("#F5F5F7", "#1E1E1E")
    readonly property color titleBar: blend("#D9FFFFFF", "#D92A2A2C")
    readonly property color hairline: blend("#D9D9DE", "#3A3A3C")
    readonly property color surface: blend("#FFFFFF", "#2C2C2E")
    readonly property color surfaceBorder: blend("#E5E5EA", "#3A3A3C")
    readonly property color text: blend("#1D1D1F", "#F2F2F7")
    readonly property color secondaryText: blend("#86868B", "#98989D")
    readonly property color hoverFill: blend("#EDEDF0", "#3A3A3C")
    readonly property color chip: blend("#EEF0FF", "#3A3A4A")

    readonly property color accent: "#6366F1"
    readonly property color accentEnd: "#8B5CF6"
    readonly property color destructive: "#FF3B30"
    readonly property color cardDestructive: "#EF4444"
    readonly property color confirmDestructive: "#FF453A"
    readonly property color keepGreen: "#22C55E"
    readonly property color activeBlue: "#007AFF"
    readonly property color neutralButton: blend("#C7C7CC", "#48484A")

    function icon(name: string): string { return "qrc:/icons/" + name + ".svg" }
}
