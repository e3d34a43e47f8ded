// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Quillery.Chrome
import Quillery.Notes.Views

// A stored photo sized to the width and a height limit, with rounded corners,
// a loading frame, status frames of the same height, and a full-window
// preview on click.
Item {
    id: view

    property string path
    property real maxHeight: 320
    property real borderRadius: 16
    // What the photo lies on: its corners are rounded by covering them in
    // this colour, which every renderer draws (the software one draws no
    // shader effects), without an offscreen copy of each photo.
    property color cornerColor: Chrome.surface
    property bool active: true
    // Drawn in shades of grey (a photo marked for removal), by every renderer.
    property bool greyed: false

    // The picture is on screen (not loading, missing or broken).
    readonly property bool isShown: imageState.status === AttachmentImageState.Ready && !decodeFailed
    readonly property bool decodeFailed: picture.status === Image.Error
    // Nothing is being read or decoded any more: the picture, or a frame, is final.
    readonly property bool settled: imageState.status !== AttachmentImageState.Loading
                                    && picture.status !== Image.Loading
    readonly property size fitted: imageState.fittedSize(width, maxHeight, imageState.aspectRatio,
                                                         Window.window ? Window.window.width : 0)
    // The full-window preview, once the photo has been opened.
    readonly property var preview: previewLoader.item
    // Where the picture sits in the view, for what is drawn over its corners.
    readonly property rect pictureRect: Qt.rect(frame.x, frame.y, frame.width, frame.height)
    readonly property real frameHeight: imageState.placeholderHeight(
        maxHeight, Window.window ? Window.window.height : 0)

    implicitHeight: imageState.status === AttachmentImageState.Ready && !decodeFailed ? fitted.height : frameHeight

    AttachmentImageState {
        id: imageState
        path: view.active ? view.path : ""
    }

    // Decoded at the size it is shown, once; the preview decodes the full
    // picture when opened. An image given its file before its size starts
    // reading the whole picture (48 MB for a phone's photo) on its loading
    // thread, and bindings give no order: the size is always set first.
    readonly property size decodeSize: imageState.sideways
        ? Qt.size(Math.round(frame.height * Screen.devicePixelRatio), Math.round(frame.width * Screen.devicePixelRatio))
        : Qt.size(Math.round(frame.width * Screen.devicePixelRatio), Math.round(frame.height * Screen.devicePixelRatio))
    readonly property url decodeSource: imageState.status === AttachmentImageState.Ready
                                        && decodeSize.width > 0 && decodeSize.height > 0 ? imageState.source : ""
    onDecodeSizeChanged: _decode()
    onDecodeSourceChanged: _decode()
    Component.onCompleted: _decode()
    function _decode(): void {
        const sized = picture.sourceSize.width === decodeSize.width && picture.sourceSize.height === decodeSize.height
        if (String(picture.source) !== String(decodeSource)) {
            // Let go of the last file first: given the new size, it would be read again.
            picture.source = ""
            if (!sized)
                picture.sourceSize = decodeSize
            picture.source = decodeSource
        } else if (!sized) {
            picture.sourceSize = decodeSize
        }
    }

    PlaceholderFrame {
        anchors.fill: parent
        visible: !view.isShown
        borderRadius: view.borderRadius

        Column {
            readonly property bool missing: imageState.status === AttachmentImageState.Missing
            visible: missing || imageState.status === AttachmentImageState.Error || view.decodeFailed
            spacing: 6
            Icon {
                iconName: parent.missing ? "image-off" : "file-warning"
                size: 24
                anchors.horizontalCenter: parent.horizontalCenter
                color: Chrome.secondaryText
            }
            Text {
                font.family: Chrome.fontFamily
                text: parent.missing ? qsTr("Image unavailable") : qsTr("Could not open image")
                color: Chrome.secondaryText
                font.pixelSize: Chrome.fontSmall
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }

    Item {
        id: frame
        visible: view.isShown
        width: view.fitted.width
        height: view.fitted.height
        x: (view.width - width) / 2
        // Keeps the corner cover's outer part off what lies beside the photo.
        clip: view.borderRadius > 0
        Accessible.role: Accessible.Graphic
        Accessible.name: qsTr("Photo")

        Image {
            id: picture
            anchors.fill: parent
            asynchronous: true
            // Source and size are set by view._decode(), in that order.
            fillMode: Image.PreserveAspectCrop
            // Upright as taken: phones store a portrait photo sideways with an
            // EXIF orientation, which the frame's size already follows.
            autoTransform: true
            // Hidden under its grey copy once that is made, not before: the
            // photo never blinks out.
            visible: !(view.greyed && greyCopy.ready)
        }
        GreyedPhoto {
            id: greyCopy
            anchors.fill: parent
            path: view.greyed && imageState.status === AttachmentImageState.Ready ? imageState.path : ""
            visible: view.greyed && ready
        }
        // A frame as wide as the radius, whose inner edge is the rounded
        // outline of the photo: only the corners outside it are covered.
        Rectangle {
            visible: view.borderRadius > 0
            anchors.fill: parent
            anchors.margins: -view.borderRadius
            radius: 2 * view.borderRadius
            color: "transparent"
            border.width: view.borderRadius
            border.color: view.cornerColor
        }
        TapHandler { onTapped: view.openPreview() }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
    }

    // The full-window preview, also from a bubble's keyboard menu.
    function openPreview(): void {
        if (!previewLoader.item)
            previewLoader.setSource("ImagePreview.qml", { source: imageState.source })
        previewLoader.item.open()
    }

    // Made when the photo is first opened: most photos in a list never are.
    Loader { id: previewLoader }
    Binding {
        target: previewLoader.item
        property: "source"
        value: imageState.source
        when: previewLoader.item !== null
    }
}
