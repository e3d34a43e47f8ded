// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtTest
import Quillery.Chrome

// The shared desktop chrome on its own: the sidebar rule, the title bar's
// optional buttons and inset, the busy push button and the placeholder frame.
Item {
    id: root
    width: 800
    height: 600

    Component {
        id: sidebarComponent
        Rectangle { implicitWidth: 200; color: "lightgrey" }
    }

    Component {
        id: layoutComponent
        PageLayout {
            title: "Page"
            sidebar: sidebarComponent
            isSidebarVisible: true
            toggleSidebarAction: function() { isSidebarVisible = !isSidebarVisible }
        }
    }

    Component {
        id: titleBarComponent
        TitleBar { width: 600; title: "Plain" }
    }

    Component {
        id: buttonComponent
        BorderedButton { label: "Check for Updates"; iconName: "search" }
    }

    Component {
        id: frameComponent
        PlaceholderFrame { width: 300; height: 160 }
    }

    Component {
        id: dialogComponent
        Popup {
            parent: Overlay.overlay
            modal: true
            x: 0
            y: 0
            width: 800
            height: 600
            background: Rectangle { color: "white" }
        }
    }

    Component {
        id: toastLayerComponent
        ToastLayer { parent: Overlay.overlay }
    }
    Component {
        id: tabularComponent
        TabularText {}
    }

    TestCase {
        name: "Chrome"
        when: windowShown

        function findNamed(item, name) {
            if (item.Accessible && item.Accessible.name === name && item.visible)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = findNamed(item.children[i], name)
                if (found)
                    return found
            }
            return null
        }

        // The focus ring stands out at least 3:1 from every surface it is
        // drawn on, in both appearances.
        function test_theFocusRingContrastsWithEverySurface() {
            function luminance(c) {
                const lin = (v) => v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4)
                return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b)
            }
            function contrast(a, b) {
                const x = luminance(a), y = luminance(b)
                return (Math.max(x, y) + 0.05) / (Math.min(x, y) + 0.05)
            }
            const wasDark = Chrome.isDark
            const wasMoving = Chrome.transitions
            Chrome.transitions = false
            for (const dark of [false, true]) {
                Chrome.isDark = dark
                for (const name of ["pageBackground", "surface", "dialogSurface", "sidebarBackground", "hoverFill",
                                    "selectionFill", "cardFill", "chip", "headerFill"])
                    verify(contrast(Chrome.focusRing, Chrome[name]) >= 3,
                           name + (dark ? " (dark)" : " (light)") + ": " + contrast(Chrome.focusRing, Chrome[name]))
            }
            Chrome.isDark = wasDark
            Chrome.transitions = wasMoving
        }

        function test_sidebarNeedsSixHundredPixels() {
            const layout = createTemporaryObject(layoutComponent, root, { width: 599, height: 400 })
            verify(!layout.sidebarShown)
            // The toggle shows the "hidden" glyph below 600 whatever the flag says.
            verify(findNamed(layout, "Show sidebar") !== null)
            layout.width = 600
            verify(layout.sidebarShown)
            verify(findNamed(layout, "Hide sidebar") !== null)

            // Pressing the toggle while narrow flips the wish, which shows once wide enough.
            layout.width = 599
            mouseClick(findNamed(layout, "Show sidebar"))
            verify(!layout.isSidebarVisible)
            layout.width = 700
            verify(!layout.sidebarShown)
        }

        function test_titleBarKeepsItsInset() {
            const bar = createTemporaryObject(titleBarComponent, root)
            compare(bar.height, 52)
            verify(findNamed(bar, "Back") === null)
            verify(findNamed(bar, "Show sidebar") === null && findNamed(bar, "Hide sidebar") === null)
            const title = findNamed(bar, "Plain")
            verify(title.mapToItem(bar, 0, 0).x >= 78)
            bar.backAction = function() {}
            verify(findNamed(bar, "Back") !== null)
            verify(findNamed(bar, "Back").mapToItem(bar, 0, 0).x >= 78)
        }

        function test_onlyTheBarItselfMovesTheWindow() {
            const bar = createTemporaryObject(titleBarComponent, root)
            let clicked = 0
            bar.backAction = function() { clicked += 1 }
            const back = findNamed(bar, "Back")
            // A drag that starts on a button presses the button and moves nothing.
            const start = back.mapToItem(bar, back.width / 2, back.height / 2)
            mousePress(bar, start.x, start.y)
            for (let step = 1; step <= 10; ++step) {
                mouseMove(bar, start.x + step * 8, start.y)
                verify(!bar.isDraggingWindow)
            }
            mouseRelease(bar, start.x + 80, start.y)
            verify(!bar.isDraggingWindow)
            // From the bar itself, the same drag moves the window.
            mousePress(bar, 300, 26)
            let dragged = false
            for (let step = 1; step <= 10; ++step) {
                mouseMove(bar, 300 + step * 8, 26)
                dragged = dragged || bar.isDraggingWindow
            }
            mouseRelease(bar, 380, 26)
            verify(dragged)
        }

        function test_busyButtonIgnoresClicksAndHover() {
            const button = createTemporaryObject(buttonComponent, root, { x: 10, y: 10 })
            const spy = createTemporaryObject(signalSpyComponent, root, { target: button, signalName: "pressedAction" })
            button.isLoading = true
            mouseMove(button, button.width / 2, button.height / 2)
            verify(button._isHovered)
            verify(!button._highlighted)
            mouseClick(button)
            compare(spy.count, 0)
            // No longer busy while still under the pointer: highlighted at once.
            button.isLoading = false
            verify(button._highlighted)
            mouseClick(button)
            compare(spy.count, 1)
        }

        function test_aToastShowsAboveAnOpenDialogAndBelowTheTitleBar() {
            const layer = createTemporaryObject(toastLayerComponent, root)
            const dialog = createTemporaryObject(dialogComponent, root)
            dialog.open()
            tryVerify(() => dialog.opened)
            Services.toasts.show("Over the dialog")
            let toast = null
            tryVerify(() => (toast = findNamed(layer, "Over the dialog")) !== null)
            tryVerify(() => toast.progress === 1)
            // Of the overlay's layers under the toast's centre, the toast's own
            // is drawn last (highest z, then latest child), above the dialog.
            const overlay = layer.parent
            const centre = toast.mapToItem(overlay, toast.width / 2, toast.height / 2)
            let top = null
            for (let i = 0; i < overlay.children.length; ++i) {
                const child = overlay.children[i]
                const local = overlay.mapToItem(child, centre.x, centre.y)
                if (child.visible && child.contains(local) && (top === null || child.z >= top.z))
                    top = child
            }
            verify(top === layer)
            // Clear of the 52 px title bar and its window buttons.
            verify(toast.mapToItem(overlay, 0, 0).y >= 52)
        }

        function findByObjectName(item, name) {
            if (item.objectName === name)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = findByObjectName(item.children[i], name)
                if (found)
                    return found
            }
            return null
        }

        // The kind comes with the toast: a failure wears the warning sign in
        // the error colour, a notice the "i", a success the check.
        function test_aToastLooksLikeItsKind_data() {
            return [
                { tag: "success", kind: ToastModel.Success, icon: "circle-check", text: "Stack renamed" },
                { tag: "information", kind: ToastModel.Information, icon: "info", text: "Import cancelled." },
                { tag: "failure", kind: ToastModel.Failure, icon: "triangle-alert", text: "Import failed: Exception: damaged" },
            ]
        }
        function test_aToastLooksLikeItsKind(data) {
            const layer = createTemporaryObject(toastLayerComponent, root)
            Services.toasts.show(data.text, data.kind)
            let toast = null
            tryVerify(() => (toast = findNamed(layer, data.text)) !== null)
            const badge = findByObjectName(toast, "toastBadge")
            const icon = findByObjectName(toast, "toastIcon")
            verify(String(icon.source).endsWith(data.icon + ".svg"), String(icon.source))
            if (data.kind === ToastModel.Failure)
                verify(Qt.colorEqual(badge.color, Chrome.destructive))
            else
                verify(!Qt.colorEqual(badge.color, Chrome.destructive))
        }

        // Counting times keep their digits in place: every digit in a cell as
        // wide as the widest, whatever digit it shows.
        function test_tabularTimesDoNotJitter() {
            const narrow = createTemporaryObject(tabularComponent, root, { text: "11:11" })
            const wide = createTemporaryObject(tabularComponent, root, { text: "08:08" })
            compare(narrow.width, wide.width)
            const cells = (row) => Array.from(row.children).filter(child => child.text !== undefined)
            compare(cells(narrow).length, 5)
            for (let i = 0; i < 5; ++i)
                compare(cells(narrow)[i].x, cells(wide)[i].x)
            compare(narrow.Accessible.name, "11:11")
        }

        function test_placeholderWithoutChildSpins() {
            const frame = createTemporaryObject(frameComponent, root)
            let spinner = null
            for (let i = 0; i < frame.children.length; ++i)
                if (frame.children[i].running !== undefined)
                    spinner = frame.children[i]
            verify(spinner !== null)
            verify(spinner.running)
            // Hidden (its picture shows), it stops: a running spinner asks
            // for a new frame all the time, even when nobody sees it.
            frame.visible = false
            verify(!spinner.running)
            frame.visible = true
            verify(spinner.running)
        }
    }

    Component {
        id: signalSpyComponent
        SignalSpy {}
    }
}
