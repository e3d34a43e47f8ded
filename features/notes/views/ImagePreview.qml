// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quillery.Chrome

// The full-window preview of a photo: fitted whole; Control with the wheel
// or a pinch zooms, a drag or the wheel pans. The backdrop (anywhere beside
// the picture), the close button and Escape close it; the picture does not.
Popup {
    id: preview

    property url source
    // How far the picture is zoomed past fitting the window (tests read it).
    property real zoom: 1
    readonly property real maximumZoom: 6
    readonly property alias contentX: flick.contentX
    readonly property alias contentY: flick.contentY
    readonly property alias pannedWidth: flick.contentWidth

    function zoomBy(factor: real): void {
        preview.zoom = Math.max(1, Math.min(preview.maximumZoom, preview.zoom * factor))
    }

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    modal: true
    // Takes the keyboard, so that Escape closes it.
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape
    onClosed: zoom = 1
    // While up, the pages behind leave the accessibility tree.
    ModalLayer { within: preview.contentItem; active: preview.visible; name: qsTr("Photo") }
    background: Rectangle { color: Chrome.photoBackdrop }

    contentItem: Flickable {
        id: flick
        // The picture at its zoom; the content is never smaller than the window, so a
        // small picture stays centred with backdrop around it.
        contentWidth: Math.max(width, picture.paintedWidth)
        contentHeight: Math.max(height, picture.paintedHeight)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Item {
            width: flick.contentWidth
            height: flick.contentHeight

            // A tap beside the picture is a tap on the backdrop.
            TapHandler {
                onTapped: (eventPoint) => {
                    const where = eventPoint.position
                    const left = (parent.width - picture.paintedWidth) / 2
                    const top = (parent.height - picture.paintedHeight) / 2
                    const onPicture = where.x >= left && where.x <= left + picture.paintedWidth
                                      && where.y >= top && where.y <= top + picture.paintedHeight
                    if (!onPicture)
                        preview.close()
                }
            }

            Image {
                id: picture
                anchors.centerIn: parent
                width: flick.width * preview.zoom
                height: flick.height * preview.zoom
                source: preview.opened ? preview.source : ""
                fillMode: Image.PreserveAspectFit
                // Upright as taken: phones store a portrait photo sideways with an EXIF orientation.
                autoTransform: true
                asynchronous: true
                Accessible.role: Accessible.Graphic
                Accessible.name: qsTr("Photo")
            }
        }

        PinchHandler {
            target: null
            property real startZoom: 1
            onActiveChanged: if (active) startZoom = preview.zoom
            onActiveScaleChanged: preview.zoom = Math.max(1, Math.min(preview.maximumZoom, startZoom * activeScale))
        }
        WheelHandler {
            acceptedModifiers: Qt.ControlModifier
            onWheel: (event) => preview.zoomBy(event.angleDelta.y > 0 ? 1.1 : 1 / 1.1)
        }
    }

    RoundButton {
        id: closeButton
        parent: preview.contentItem
        anchors { top: parent.top; right: parent.right; margins: 16 }
        icon.source: Chrome.icon("x")
        icon.color: Chrome.textOnAccent
        // A dark disc, so the white cross reads on a light picture too.
        background: Rectangle {
            implicitWidth: 36
            implicitHeight: 36
            radius: width / 2
            color: closeButton.down ? Chrome.photoButtonPressed : closeButton.hovered ? Chrome.photoButtonHovered : Chrome.photoButton
            border.color: Chrome.photoButtonBorder
        }
        text: qsTr("Close")
        display: AbstractButton.IconOnly
        Accessible.name: qsTr("Close")
        onClicked: preview.close()
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        FocusRing { shown: parent.visualFocus }
    }
}
