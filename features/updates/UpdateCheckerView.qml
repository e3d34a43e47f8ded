// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Quillery.Updates

// Wraps the application's content: five seconds after it is first shown it
// checks for a newer build, and shows the update dialog when there is one the
// user has not put off.
Item {
    id: view

    property UpdateController controller
    property alias initialDelayMs: viewState.initialDelayMs
    default property alias content: holder.data
    readonly property UpdateCheckerViewState viewState: UpdateCheckerViewState {
        id: viewState
        controller: view.controller
        shown: view.visible && view.Window.window !== null
        onShowUpdate: (info, forced) => {
            // Read when an update is to be shown, not with the content.
            const component = Qt.createComponent("UpdateDialog.qml")
            const dialog = component.createObject(view, { updateInfo: info, isForced: forced })
            dialog.dismissed.connect(() => {
                viewState.dialogClosed(info.version, forced)
                dialog.destroy()
            })
            dialog.open()
        }
    }

    Item {
        id: holder
        anchors.fill: parent
    }

}
