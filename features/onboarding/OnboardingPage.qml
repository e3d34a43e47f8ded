// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Quillery.Chrome
import Quillery.Onboarding

// The first-run tour: three slides paged by the button or by hand, the page
// dots and one button that finishes on the last slide. There is no skipping.
Rectangle {
    id: page

    readonly property OnboardingPageState tourState: OnboardingPageState {
        onFinishRequested: page.finished()
    }

    signal finished()

    color: Chrome.pageBackground

    ListView {
        id: slideArea
        objectName: "slideArea"
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: panel.top }
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        model: page.tourState.slides
        onContentXChanged: page.tourState.updatePosition(contentX - originX, width)
        Accessible.role: Accessible.PageTabList
        //: The name of the first-start slides as a whole.
        Accessible.name: qsTr("Tour")

        // A vertical wheel or trackpad swipe pages sideways, one slide per
        // notch, like the button.
        WheelHandler {
            acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
            onWheel: (event) => {
                const delta = event.angleDelta.y !== 0 ? event.angleDelta.y : event.angleDelta.x
                if (Math.abs(delta) < 60 || move.running)
                    return
                page._moveTo(Math.max(0, Math.min(page.tourState.count - 1, page.tourState.currentIndex + (delta < 0 ? 1 : -1))))
            }
        }

        delegate: Item {
            id: slide
            required property string iconName
            required property string title
            required property string text
            width: slideArea.width
            height: slideArea.height

            Column {
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 480)
                spacing: 18

                GradientFill {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 96
                    height: 96
                    radius: Chrome.radiusIconTile
                    startColor: Chrome.accent
                    endColor: Chrome.accentEnd
                    Icon {
                        iconName: slide.iconName
                        size: Chrome.iconHuge
                        anchors.centerIn: parent
                        color: Chrome.textOnAccent
                    }
                }
                Item { width: 1; height: 6 }
                Text {
                    font.family: Chrome.fontFamily
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: slide.title
                    color: Chrome.text
                    font.pixelSize: Chrome.fontDisplay
                    font.weight: Font.Bold
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Text {
                    font.family: Chrome.fontFamily
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: slide.text
                    color: Chrome.secondaryText
                    font.pixelSize: Chrome.fontHeading
                    lineHeight: 1.25
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }
    }

    function _moveTo(index: int): void {
        move.from = slideArea.contentX
        move.to = slideArea.originX + index * slideArea.width
        move.restart()
    }

    NumberAnimation {
        id: move
        target: slideArea
        property: "contentX"
        duration: Chrome.durationSlide
        easing.type: Easing.OutCubic
    }

    function _handleNext(): void {
        const next = page.tourState.handleNext()
        if (next >= 0)
            _moveTo(next)
    }

    Rectangle {
        id: panel
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: panelColumn.implicitHeight + 48
        color: Chrome.footerFill
        Rectangle { width: parent.width; height: 1; color: Chrome.hairline }

        Column {
            id: panelColumn
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 24 }
            spacing: 16

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8
                Repeater {
                    model: page.tourState.count
                    Rectangle {
                        required property int index
                        readonly property bool current: index === page.tourState.currentIndex
                        width: current ? 28 : 8
                        height: 8
                        radius: height / 2
                        color: current ? Chrome.accent : Chrome.controlBorder
                        Behavior on width { NumberAnimation { duration: Chrome.durationNormal } }
                        Behavior on color { ColorAnimation { duration: Chrome.durationNormal } }
                        GradientFill {
                            anchors.fill: parent
                            radius: parent.radius
                            opacity: parent.current ? 1 : 0
                            Behavior on opacity { NumberAnimation { duration: Chrome.durationNormal } }
                            startColor: Chrome.accent
                            endColor: Chrome.accentEnd
                        }
                    }
                }
            }

            AbstractButton {
                id: nextButton
                width: parent.width
                height: 46
                text: page.tourState.buttonLabel
                Accessible.role: Accessible.Button
                Accessible.name: text
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                onClicked: page._handleNext()
                Keys.onReturnPressed: page._handleNext()
                Keys.onEnterPressed: page._handleNext()
                FocusRing { shown: nextButton.visualFocus; controlRadius: Chrome.radiusCard }
                background: GradientFill {
                    radius: Chrome.radiusCard
                    startColor: Chrome.accent
                    endColor: Chrome.accentEnd
                    opacity: nextButton.down ? 0.85 : 1
                }
                contentItem: Text {
                    font.family: Chrome.fontFamily
                    text: nextButton.text
                    color: Chrome.textOnAccent
                    font.pixelSize: Chrome.fontLarge
                    font.weight: Font.DemiBold
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }

            // Its room is kept on every slide, so the button does not jump
            // away from the pointer when the last slide arrives. The caption
            // itself is shown and hidden, not made transparent, so that a
            // screen reader is told when it appears.
            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                implicitWidth: caption.implicitWidth
                implicitHeight: caption.implicitHeight
                Text {
                    id: caption
                    font.family: Chrome.fontFamily
                    visible: page.tourState.isLastSlide
                    text: qsTr("Ready to make yourself at home.")
                    color: Chrome.secondaryText
                    font.pixelSize: Chrome.fontBody
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }
    }
}
