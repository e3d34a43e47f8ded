// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Quillery

// A stored photo sized to the width and a height limit, with a loading frame,
// status frames of the same height, and a full-window preview on click.
Item {
    id: view

    property string path
    property real maxHeight: 320
    property real borderRadius: 16
    property bool active: true

    readonly property size fitted: state.fittedSize(width, maxHeight, state.aspectRatio)
    readonly property real frameHeight: state.placeholderHeight(
        maxHeight, Window.window ? Window.window.height : 0)

    implicitHeight: state.status === AttachmentImageState.Ready ? fitted.height : frameHeight

    AttachmentImageState {
        id: state
        path: view.active ? view.path : ""
    }

    PlaceholderFrame {
        anchors.fill: parent
        visible: state.status !== AttachmentImageState.Ready
        borderRadius: view.borderRadius

        Column {
            visible: state.status === AttachmentImageState.Missing || state.status === AttachmentImageState.Error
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
                text: state.status === AttachmentImageState.Missing ? "Image unavailable" : "Could not open image"
                color: Chrome.secondaryText
                font.pixelSize: 12
            }
        }
    }

    Item {
        visible: state.status === AttachmentImageState.Ready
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
