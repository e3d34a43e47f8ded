// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Quillery.Chrome
import Quillery.Notes.Views

// A stored photo sized to the width and a height limit, with a loading frame,
// status frames of the same height, and a full-window preview on click.
Item {
    id: view

    property string path
    property real maxHeight: 320
    property real borderRadius: 16
    property bool active: true

    readonly property size fitted: imageState.fittedSize(width, maxHeight, imageState.aspectRatio)
    readonly property real frameHeight: imageState.placeholderHeight(
        maxHeight, Window.window ? Window.window.height : 0)

    implicitHeight: imageState.status === AttachmentImageState.Ready ? fitted.height : frameHeight

    AttachmentImageState {
        id: imageState
        path: view.active ? view.path : ""
    }

    PlaceholderFrame {
        anchors.fill: parent
        visible: imageState.status !== AttachmentImageState.Ready
        borderRadius: view.borderRadius

        Column {
            visible: imageState.status === AttachmentImageState.Missing || imageState.status === AttachmentImageState.Error
            spacing: 6
            IconImage {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 24
                height: 24
                sourceSize: Qt.size(24, 24)
                source: Chrome.icon("image")
                color: Chrome.secondaryText
            }
            Text {
                text: imageState.status === AttachmentImageState.Missing ? "Image unavailable" : "Could not open image"
                color: Chrome.secondaryText
                font.pixelSize: 12
            }
        }
    }

    Item {
        visible: imageState.status === AttachmentImageState.Ready
        width: view.fitted.width
        height: view.fitted.height
        x: (view.width - width) / 2
        clip: true

        Image {
            anchors.fill: parent
            asynchronous: true
            source: parent.visible ? "file:" + view.path : ""
            sourceSize: Qt.size(width * Screen.devicePixelRatio, height * Screen.devicePixelRatio)
            fillMode: Image.PreserveAspectCrop
        }
        TapHandler { onTapped: preview.open() }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
    }

    ImagePreview {
        id: preview
        source: "file:" + view.path
    }
}
