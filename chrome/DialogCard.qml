// SPDX-License-Identifier: GPL-3.0-or-later
// Not "pragma ComponentBehavior: Bound": Qt 6.4 cannot make the backdrop
// (Overlay.modal) of a bound file.
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Quillery.Chrome

// The card every notes dialog is drawn in: it grows in over 300 ms, shrinks
// out on Close or Cancel, and answers its request exactly once. The backdrop
// and Escape dismiss it at once.
Popup {
    id: card

    property DialogRequest request
    property string title
    property bool isDestructive: false
    property int cardWidth: 400
    property int maxCardHeight: 300
    property bool hasFooter: true
    property string primaryLabel
    property bool primaryEnabled: true
    // Confirmations answer false when cancelled; input dialogs answer nothing.
    property bool cancelAnswersFalse: false
    // Takes the keyboard focus as soon as the card appears, not only once it
    // has grown, so typing right after opening lands in it.
    property Item initialFocusItem: null
    default property alias body: bodyArea.data

    signal primaryTriggered()

    function accept(result: var): void { cardState.accept(result) }
    function closeCard(): void {
        if (cancelAnswersFalse)
            cardState.cancel()
        else
            cardState.close()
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
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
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
        // The opening curve run backwards.
        easing.type: Easing.InCubic
        onFinished: cardState.shrinkFinished()
    }

    // While up, the pages behind leave the accessibility tree.
    ModalLayer { within: card.contentItem; active: card.visible; name: card.title }
    DialogCardState {
        id: cardState
        onShrinkRequested: shrink.start()
        onFinished: (result) => {
            if (card.request)
                card.request.finish(result)
            // Also while still growing: a quick answer must not leave the card up.
            card.close()
        }
    }

    onClosed: cardState.dismiss()
    onVisibleChanged: if (visible && initialFocusItem) initialFocusItem.forceActiveFocus()

    background: Rectangle {
        radius: Chrome.radiusBubble
        color: Chrome.dialogSurface
        border.color: Chrome.surfaceBorder
        border.width: 1
    }

    contentItem: Item {
        implicitWidth: card.cardWidth
        implicitHeight: header.height + bodyArea.implicitHeight + footer.height

        Item {
            id: header
            width: parent.width
            height: 52
            Rectangle {
                id: bar
                anchors { left: parent.left; leftMargin: 18; verticalCenter: parent.verticalCenter }
                width: 4
                height: 20
                radius: Chrome.radiusTiny
                color: Chrome.cardDestructive
                GradientFill {
                    anchors.fill: parent
                    visible: !card.isDestructive
                    radius: parent.radius
                    vertical: true
                    startColor: Chrome.accent
                    endColor: Chrome.accentEnd
                }
            }
            Text {
                font.family: Chrome.fontFamily
                anchors { left: bar.right; leftMargin: 10; right: closeButton.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                text: card.title
                color: Chrome.text
                font.pixelSize: Chrome.fontLarge
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            AbstractButton {
                id: closeButton
                anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
                width: 26
                height: 26
                hoverEnabled: true
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("Close")
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: qsTr("Close")
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                background: Rectangle { radius: height / 2; color: closeButton.hovered ? Chrome.hoverFill : "transparent" }
                contentItem: Icon {
                    iconName: "x"
                    size: Chrome.iconSmall
                    color: Chrome.secondaryText
                }
                onClicked: card.closeCard()
                Keys.onReturnPressed: card.closeCard()
                Keys.onEnterPressed: card.closeCard()
                FocusRing { shown: closeButton.visualFocus; controlRadius: closeButton.height / 2 }
            }
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Chrome.hairline }
        }

        Item {
            id: bodyArea
            anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: footer.top }
            implicitHeight: children.length > 0 ? children[0].implicitHeight : 0
            clip: true
        }

        Item {
            id: footer
            anchors.bottom: parent.bottom
            width: parent.width
            height: card.hasFooter ? 60 : 0
            visible: card.hasFooter
            Rectangle { anchors.top: parent.top; width: parent.width; height: 1; color: Chrome.hairline }
            Row {
                anchors { right: parent.right; rightMargin: 18; verticalCenter: parent.verticalCenter }
                spacing: 10
                DialogButton {
                    label: qsTr("Cancel")
                    onTriggered: card.closeCard()
                }
                DialogButton {
                    label: card.primaryLabel
                    isPrimary: true
                    isDestructive: card.isDestructive
                    isEnabled: card.primaryEnabled
                    onTriggered: card.primaryTriggered()
                }
            }
        }
    }
}
