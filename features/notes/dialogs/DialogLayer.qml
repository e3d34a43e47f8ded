// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Quillery

// Draws the dialogs a screen's presenter asks for. Kinds it does not draw
// (pages such as the thread view) go to pageRequested; the screen opens them.
Item {
    id: layer

    property DialogPresenter presenter

    signal pageRequested(DialogRequest request)

    readonly property var _components: ({
        "confirm": confirmComponent,
        "noteEditor": editorComponent,
        "newStack": newStackComponent,
        "renameStack": renameStackComponent,
        "deleteStack": deleteStackComponent,
        "stackPicker": pickerComponent,
        "deleteNote": deleteNoteComponent,
        "replayOnboarding": replayComponent
    })

    function show(request) {
        const component = _components[request.kind]
        if (!component) {
            layer.pageRequested(request)
            return
        }
        const dialog = component.createObject(layer, { request: request })
        // The dialog's request property is guarded: it reads null once the
        // answered request is gone.
        dialog.closed.connect(() => {
            try {
                if (dialog.request && !dialog.request.isFinished)
                    dialog.request.finish(null)
                dialog.destroy()
            } catch (error) {
                // Closed while the screen itself is torn down: nothing to answer.
            }
        })
        dialog.open()
    }

    Connections {
        target: layer.presenter
        function onRequested(request) { layer.show(request) }
    }

    Component { id: confirmComponent; PlatformConfirmDialog {} }
    Component { id: editorComponent; MacOSNoteEditorDialog {} }
    Component { id: newStackComponent; MacOSNewStackDialog {} }
    Component { id: renameStackComponent; MacOSRenameStackDialog {} }
    Component { id: deleteStackComponent; MacOSDeleteStackDialog {} }
    Component { id: pickerComponent; MacOSStackPickerPopover {} }
    Component { id: deleteNoteComponent; MacOSDeleteNoteDialog {} }
    Component { id: replayComponent; MacOSReplayOnboardingDialog {} }
}
