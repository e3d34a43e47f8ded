// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import QtQuick.Controls.impl
import Quillery.Chrome
import Quillery.Notes.LinkPreview

// A page's card: in the full form its picture above the title and the
// description; in the compact form the text alone. A click opens the link.
Rectangle {
    id: card

    required property NoteLinkPreviewState preview
    property bool compact: false

    radius: Chrome.radiusControl
    clip: true
    color: Chrome.cardFill
    border.color: Chrome.surfaceBorder
    border.width: 1

    Accessible.role: Accessible.Link
    Accessible.name: card.preview.title
    Accessible.description: card.preview.domain
    Accessible.onPressAction: Services.openLink(card.preview.url)

    TapHandler { onTapped: Services.openLink(card.preview.url) }
    HoverHandler { cursorShape: Qt.PointingHandCursor }

    // The text takes what it needs, up to about half the card (the
    // description loses lines first); the picture has the rest.
    readonly property real _textRoom: (compact ? height : Math.max(height * 0.55, height - 120)) - 20
    readonly property int _descriptionLines: Math.max(1, Math.min(compact ? 2 : 4,
        Math.floor((_textRoom - titleText.implicitHeight - 3) / descriptionMetrics.lineSpacing)))
    readonly property real _textHeight: titleText.implicitHeight + 3 + descriptionText.implicitHeight + 20
    FontMetrics {
        id: descriptionMetrics
        font.pixelSize: Chrome.fontSmall
    }

    Item {
        id: picture
        visible: !card.compact
        x: 1
        y: 1
        width: card.width - 2
        height: Math.max(0, card.height - card._textHeight - 1)
        clip: true

        Rectangle {
            anchors.fill: parent
            visible: image.status !== Image.Ready
            color: Chrome.surfaceBorder
            Icon {
                iconName: "image-off"
                size: 24
                // No picture named, or none that could be read.
                visible: card.preview.imageStatus === NoteLinkPreviewState.NoImage || image.status === Image.Error
                anchors.centerIn: parent
                color: Chrome.secondaryText
            }
        }
        Image {
            id: image
            anchors.fill: parent
            source: card.compact ? "" : card.preview.imageSource
            asynchronous: true
            fillMode: Image.PreserveAspectCrop
            sourceSize.width: width * Screen.devicePixelRatio
            cache: false
        }
    }

    Item {
        id: textBlock
        x: 12
        y: card.compact ? Math.max(10, (card.height - height) / 2) : card.height - card._textHeight + 10
        width: card.width - 24
        height: card._textHeight - 20

        Text {
            id: titleText
            font.family: Chrome.fontFamily
            width: parent.width
            text: card.preview.title
            color: Chrome.text
            font.pixelSize: Chrome.fontBody
            font.weight: Font.Bold
            elide: Text.ElideRight
            maximumLineCount: 1
            textFormat: Text.PlainText
            Accessible.ignored: true
        }
        Text {
            id: descriptionText
            font.family: Chrome.fontFamily
            y: titleText.implicitHeight + 3
            width: parent.width
            text: card.preview.description
            color: Chrome.secondaryText
            font.pixelSize: Chrome.fontSmall
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            maximumLineCount: card._descriptionLines
            textFormat: Text.PlainText
            // The card reads as its title and domain; its description is a
            // text of its own within it.
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
