// SPDX-License-Identifier: GPL-3.0-or-later
// Not "pragma ComponentBehavior: Bound": Qt 6.4 cannot make the backdrop
// (Overlay.modal) of a bound file.
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Quillery.Chrome

// The card both update dialogs are drawn in: an accent bar, a title with a
// line below it, a close cross when closable, a scrolling body and a footer.
// It grows in over 300 ms and shrinks out the same way when closed.
Popup {
    id: card

    property color accent: Chrome.information
    property string title
    property string subtitle
    property bool closable: true
    property int cardWidth: 480
    property int maxCardHeight: 600
    default property alias body: bodyColumn.data
    property alias footer: footerRow.data

    signal dismissed()

    // Shrinks out, then closes.
    function closeAnimated(): void {
        if (!shrink.running)
            shrink.start()
    }

    parent: Overlay.overlay
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0
    width: cardWidth
    height: Math.min(implicitHeight, maxCardHeight, parent ? parent.height - 40 : maxCardHeight)
    modal: true
    dim: true
    focus: true
    padding: 0
    closePolicy: closable ? Popup.CloseOnEscape | Popup.CloseOnPressOutside : Popup.NoAutoClose
    transformOrigin: Popup.Center
    scale: 0

    Overlay.modal: Rectangle { color: Chrome.scrim }

    enter: Transition {
        NumberAnimation { property: "scale"; from: 0; to: 1; duration: Chrome.durationSlow; easing.type: Easing.OutCubic }
    }
    exit: Transition {}
    NumberAnimation {
        id: shrink
        target: card
        property: "scale"
        to: 0
        duration: Chrome.durationSlow
        easing.type: Easing.InCubic
        onFinished: card.close()
    }
    onClosed: card.dismissed()
    // While up, the pages behind leave the accessibility tree.
    ModalLayer { within: card.contentItem; active: card.visible; name: card.title }

    background: Rectangle {
        radius: Chrome.radiusBubble
        color: Chrome.surface
        border.color: Chrome.surfaceBorder
    }

    contentItem: Column {
        Accessible.role: Accessible.Dialog
        Accessible.name: card.title
        Item {
            width: card.width
            height: 64
            Rectangle {
                id: bar
                objectName: "accentBar"
                anchors { left: parent.left; leftMargin: 20; verticalCenter: parent.verticalCenter }
                width: 4
                height: 34
                radius: Chrome.radiusTiny
                color: card.accent
            }
            Column {
                anchors { left: bar.right; leftMargin: 12; right: cross.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                Text {
                    font.family: Chrome.fontFamily
                    width: parent.width
                    text: card.title
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                    color: Chrome.text
                    font.pixelSize: Chrome.fontTitle
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                }
                Text {
                    font.family: Chrome.fontFamily
                    width: parent.width
                    visible: text.length > 0
                    text: card.subtitle
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    color: Chrome.secondaryText
                    font.pixelSize: Chrome.fontSmall
                }
            }
            ToolbarButton {
                id: cross
                anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
                visible: card.closable
                iconName: "x"
                tooltip: qsTr("Close")
                onClicked: card.closeAnimated()
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                FocusRing { shown: parent.visualFocus }
            }
        }
        Rectangle { width: card.width; height: 1; color: Chrome.hairline }
        ScrollView {
            id: scroller
            width: card.width
            height: Math.min(bodyColumn.implicitHeight + 32, card.maxCardHeight - 64 - 1 - 1 - 64)
            contentWidth: availableWidth
            clip: true
            Column {
                id: bodyColumn
                x: 20
                y: 16
                width: scroller.availableWidth - 40
                spacing: 12
            }
        }
        Rectangle { width: card.width; height: 1; color: Chrome.hairline }
        Item {
            width: card.width
            height: 64
            Row {
                id: footerRow
                anchors { right: parent.right; rightMargin: 20; verticalCenter: parent.verticalCenter }
                spacing: 10
            }
        }
    }
}
