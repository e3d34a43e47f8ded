// SPDX-License-Identifier: GPL-3.0-or-later
pragma Singleton
pragma ComponentBehavior: Bound
import QtQuick

// The chrome's fixed neutral palette, chosen only by light or dark appearance,
// and the accent colours that carry a meaning.
QtObject {
    property bool isDark: false

    readonly property color pageBackground: isDark ? "#1E1E1E" : "#F5F5F7"
    readonly property color titleBar: isDark ? "#D92A2A2C" : "#D9FFFFFF"
    readonly property color hairline: isDark ? "#3A3A3C" : "#D9D9DE"
    readonly property color surface: isDark ? "#2C2C2E" : "#FFFFFF"
    readonly property color surfaceBorder: isDark ? "#3A3A3C" : "#E5E5EA"
    readonly property color text: isDark ? "#F2F2F7" : "#1D1D1F"
    readonly property color secondaryText: isDark ? "#98989D" : "#86868B"
    readonly property color hoverFill: isDark ? "#3A3A3C" : "#EDEDF0"
    readonly property color chip: isDark ? "#3A3A4A" : "#EEF0FF"

    readonly property color accent: "#6366F1"
    readonly property color accentEnd: "#8B5CF6"
    readonly property color destructive: "#FF3B30"
    readonly property color cardDestructive: "#EF4444"
    readonly property color confirmDestructive: "#FF453A"
    readonly property color keepGreen: "#22C55E"
    readonly property color activeBlue: "#007AFF"
    readonly property color neutralButton: isDark ? "#48484A" : "#C7C7CC"

    function icon(name: string): string { return "qrc:/icons/" + name + ".svg" }
}
