// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quillery.Chrome

// The full-window preview of a photo: fitted whole, zoom with the wheel or a
// pinch, pan by dragging; the backdrop or the close button closes it.
Popup {
    id: preview

    property string source

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    modal: true
    padding: 0
    closePolicy: Popup.CloseOnEscape
    background: Rectangle {
        color: "#F0000000"
        TapHandler { onTapped: preview.close() }
    }

    contentItem: Flickable {
        id: flick
        contentWidth: Math.max(width, picture.width * picture.scale)
        contentHeight: Math.max(height, picture.height * picture.scale)
        clip: true

        Image {
            id: picture
            anchors.centerIn: parent
            width: flick.width
            height: flick.height
            source: preview.opened ? preview.source : ""
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            PinchHandler { minimumScale: 1; maximumScale: 6 }
            WheelHandler {
                onWheel: (event) => picture.scale = Math.max(1, Math.min(6, picture.scale * (event.angleDelta.y > 0 ? 1.1 : 0.9)))
            }
            DragHandler {}
        }
    }

    RoundButton {
        parent: preview.contentItem
        anchors { top: parent.top; right: parent.right; margins: 16 }
        icon.source: Chrome.icon("x")
        icon.color: "white"
        text: "Close"
        display: AbstractButton.IconOnly
        Accessible.name: "Close"
        onClicked: preview.close()
    }
}
