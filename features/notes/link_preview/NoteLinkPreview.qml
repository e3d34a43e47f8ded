// SPDX-License-Identifier: GPL-3.0-or-later
// Not "pragma ComponentBehavior: Bound": Qt 6.4 cannot make a Loader's
// component of a bound file.
import QtQuick
import QtQuick.Window
import Quillery.Notes.LinkPreview

// The preview of one link: the placeholder while its page is read, the
// failure view, or the card, 15 % of the window's height in the compact form
// (the composer) and 25 % in the full form (a note's bubble).
Item {
    id: root
    objectName: "linkPreview"

    property string url
    property bool compact: false
    // See NoteLinkPreviewState.fetchDelay and .active.
    property int fetchDelay: 0
    property bool active: true
    readonly property alias previewState: preview

    readonly property real _windowHeight: Window.height > 0 ? Window.height : 600
    implicitHeight: preview.status === NoteLinkPreviewState.Loading ? (compact ? 96 : 180)
                  : preview.status === NoteLinkPreviewState.Unavailable ? (compact ? 96 : 160)
                  : preview.status === NoteLinkPreviewState.Card ? Math.round(_windowHeight * (compact ? 0.15 : 0.25))
                  : 0
    visible: preview.status !== NoteLinkPreviewState.Off

    NoteLinkPreviewState {
        id: preview
        previews: LinkPreviews
        url: root.url
        fetchDelay: root.fetchDelay
        active: root.active
        // The compact card draws no picture, so it has none read.
        withPicture: !root.compact
    }

    Loader {
        anchors.fill: parent
        sourceComponent: preview.status === NoteLinkPreviewState.Loading ? placeholder
                       : preview.status === NoteLinkPreviewState.Unavailable ? failure
                       : preview.status === NoteLinkPreviewState.Card ? card
                       : null
    }
    Component {
        id: placeholder
        LinkPreviewPlaceholder { compact: root.compact }
    }
    Component {
        id: failure
        LinkPreviewError {
            compact: root.compact
            url: root.url
            domain: root.previewState.domain
        }
    }
    Component {
        id: card
        LinkPreviewCard {
            compact: root.compact
            preview: root.previewState
        }
    }
}
