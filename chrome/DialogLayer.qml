// SPDX-License-Identifier: GPL-3.0-or-later
// Not "pragma ComponentBehavior: Bound": the dialogs it makes come from the
// screens' own files, and Qt 6.4 makes bound components only in their own.
import QtQuick
import QtQuick.Controls
import Quillery.Chrome

// Draws the dialogs a screen's presenter asks for: the plain confirmation,
// and every kind the screen gives a component for. A kind it cannot draw is
// dismissed at once, so its caller carries on with nothing. When a dialog
// closes, the keyboard goes back to where it was before (ringed if it was
// ringed), or, when that is gone, the screen is told (`focusReturned`
// false) so that it can put it somewhere useful.
Item {
    id: layer

    property DialogPresenter presenter
    // The screen's dialog kinds (its presenter's enum) → the file of the
    // dialog that draws each, read the first time one is asked for (not
    // with the screen); it is made with its `request`.
    property var dialogs: ({})

    // After a dialog closed: whether the keyboard went back where it was.
    signal focusReturned(bool restored)

    function _giveFocusBack(to: var, byKeyboard: bool): void {
        // A dialog opened meanwhile (the picker's "Create New Stack") keeps the keyboard.
        for (let item = layer.Window.activeFocusItem; item; item = item.parent) {
            if (item === layer.Overlay.overlay)
                return
        }
        let restored = false
        try {
            if (to && to.visible && to.enabled) {
                to.forceActiveFocus(byKeyboard ? Qt.TabFocusReason : Qt.OtherFocusReason)
                restored = to.activeFocus
            }
        } catch (error) {
            // The item went with what it showed (a deleted note's bubble).
        }
        layer.focusReturned(restored)
    }

    function show(request: DialogRequest): void {
        const url = request.kind === DialogPresenter.Confirm
            ? "qrc:/qt/qml/Quillery/Chrome/PlatformConfirmDialog.qml" : layer.dialogs[request.kind]
        const component = url ? Qt.createComponent(url) : null
        if (!component || component.status !== Component.Ready) {
            if (component)
                console.warn(component.errorString())
            request.finish(null)
            return
        }
        const returnTo = layer.Window.activeFocusItem
        // Ringed before (a control the keyboard was on), ringed again.
        const byKeyboard = returnTo !== null && returnTo.visualFocus === true
        const dialog = component.createObject(layer, { request: request })
        // The dialog's request property is guarded: it reads null once the
        // answered request is gone.
        dialog.closed.connect(() => {
            try {
                if (dialog.request && !dialog.request.isFinished)
                    dialog.request.finish(null)
                dialog.destroy()
                Qt.callLater(layer._giveFocusBack, returnTo, byKeyboard)
            } catch (error) {
                // Closed while the screen itself is torn down: nothing to answer.
            }
        })
        dialog.open()
    }

    Connections {
        target: layer.presenter
        function onRequested(request: DialogRequest): void { layer.show(request) }
    }

}
