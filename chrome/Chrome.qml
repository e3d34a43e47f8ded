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
    Behavior on darkness { enabled: chrome.transitions; NumberAnimation { duration: chrome.durationNormal } }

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
    Behavior on themePrimary { enabled: chrome.transitions; ColorAnimation { duration: chrome.durationNormal } }
    Behavior on themeOnPrimary { enabled: chrome.transitions; ColorAnimation { duration: chrome.durationNormal } }
    Behavior on themeSurfaceContainer { enabled: chrome.transitions; ColorAnimation { duration: chrome.durationNormal } }
    Behavior on themeSurfaceContainerHigh { enabled: chrome.transitions; ColorAnimation { duration: chrome.durationNormal } }
    Behavior on themeOnSurface { enabled: chrome.transitions; ColorAnimation { duration: chrome.durationNormal } }
    Behavior on themeOutlineVariant { enabled: chrome.transitions; ColorAnimation { duration: chrome.durationNormal } }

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

    // The ring around the control the keyboard is on: at least 3:1 against
    // every surface it is drawn on, in both appearances.
    readonly property color focusRing: blend("#4F46E5", "#818CF8")
    readonly property int focusRingWidth: 2

    // Moves the keyboard to the next (or previous) control after `from`, as
    // Tab does, with the ring that focus from the keyboard shows.
    function focusNext(from: Item, forward: bool): void {
        if (!from)
            return
        const next = from.nextItemInFocusChain(forward)
        if (next && next !== from)
            next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
    }
    // Where a colour means one thing in one place.
    readonly property color textOnAccent: "#FFFFFF"
    readonly property color scrim: blend("#4D000000", "#80000000")
    readonly property color controlBorder: blend("#D1D1D6", "#48484A")
    readonly property color dialogSurface: blend("#FCFCFD", "#1C1C1E")
    readonly property color failureFill: blend("#FDECEC", "#3A2A2A")
    readonly property color failureTint: "#1AEF4444"
    readonly property color failureTintBorder: "#4DEF4444"
    readonly property color success: "#10B981"
    readonly property color information: "#3B82F6"
    readonly property color selectedOnAccentFill: "#33FFFFFF"
    readonly property color toolbarFill: blend("#0A000000", "#14FFFFFF")
    readonly property color toolbarActiveFill: "#1A007AFF"
    readonly property color sidebarBackground: blend("#EFEFF2", "#232325")
    readonly property color cardFill: blend("#F5F5F7", "#2A2A2C")
    readonly property color placeholderFill: blend("#F0F0F2", "#2A2A2C")
    readonly property color selectionFill: blend("#E3EEFF", "#1F3A5F")
    readonly property color headerFill: blend("#FAFAFC", "#252527")
    readonly property color footerFill: blend("#FFFFFF", "#232325")
    readonly property color thumbShadow: blend("#14000000", "#33000000")
    // Over a photo, whatever the appearance.
    readonly property color photoBackdrop: "#F0000000"
    readonly property color photoBadge: "#99000000"
    readonly property color photoButton: "#80000000"
    readonly property color photoButtonHovered: "#B3000000"
    readonly property color photoButtonPressed: "#CC000000"
    readonly property color photoButtonBorder: "#40FFFFFF"
    // The window's own buttons, and their edges and glyphs.
    readonly property color windowClose: "#FF5F57"
    readonly property color windowCloseEdge: "#E0443E"
    readonly property color windowMinimize: "#FEBC2E"
    readonly property color windowMinimizeEdge: "#DEA123"
    readonly property color windowZoom: "#28C840"
    readonly property color windowZoomEdge: "#1AAB29"
    readonly property color windowGlyph: "#80000000"

    // Text sizes, in pixels.
    readonly property int fontCaption: 11
    readonly property int fontSmall: 12
    readonly property int fontBody: 13
    readonly property int fontMedium: 14
    readonly property int fontLarge: 15
    readonly property int fontHeading: 16
    readonly property int fontTitle: 17
    readonly property int fontHeadline: 20
    readonly property int fontDisplay: 28

    // Corner radii.
    readonly property real radiusTiny: 2
    readonly property real radiusSmall: 6
    readonly property real radiusMedium: 8
    readonly property real radiusControl: 10
    readonly property real radiusCard: 12
    readonly property real radiusBubble: 14
    readonly property real radiusSheet: 16
    // The app icon's tile on the slides.
    readonly property real radiusIconTile: 26

    // Icon sizes.
    readonly property int iconTiny: 12
    readonly property int iconSmall: 14
    readonly property int iconMedium: 16
    readonly property int iconLarge: 18
    readonly property int iconHuge: 44

    // Animation lengths, in milliseconds.
    readonly property int durationQuick: 100
    readonly property int durationFast: 150
    readonly property int durationNormal: 200
    readonly property int durationCalm: 250
    readonly property int durationSlow: 300
    // A slide moving to the next.
    readonly property int durationSlide: 320
    // One half of the recording dot's breath.
    readonly property int durationPulse: 1200

    // Icons that point along the line (back, reply, undo, the sidebar's side)
    // point the other way in a language written from right to left.
    readonly property var _mirroredIcons: ({
        "chevron-left": "chevron-right", "reply": "forward", "undo-2": "redo-2",
        "panel-left": "panel-right", "panel-right": "panel-left"
    })
    function icon(name: string): string {
        const shown = Qt.application.layoutDirection === Qt.RightToLeft && name in _mirroredIcons
                ? _mirroredIcons[name] : name
        return "qrc:/icons/" + shown + ".svg"
    }
}
