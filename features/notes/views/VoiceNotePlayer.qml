// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Quillery.Chrome
import Quillery.Notes.Views

// A stored voice note: play/pause, the title with the speed and restart
// buttons, a bar that seeks where it is pressed, and the position and length.
// A card whose file is gone says so and does nothing.
Rectangle {
    id: card

    property string path
    // The stored length in milliseconds; -1 when the note has none.
    property real duration: -1
    // Whether Tab stops at its buttons; a bubble in a list offers them
    // through its keyboard menu instead.
    property bool takesTab: true
    readonly property VoiceNotePlayerState playerState: VoiceNotePlayerState {
        services: Services
        path: card.path
        storedDurationMs: card.duration
    }

    implicitHeight: playerState.fileMissing ? 48 : 76
    radius: Chrome.radiusCard
    color: Chrome.surface
    border.width: 1
    border.color: hover.hovered && !playerState.fileMissing ? Chrome.accent : Chrome.surfaceBorder
    Behavior on border.color { ColorAnimation { duration: Chrome.durationNormal } }

    HoverHandler { id: hover }

    Row {
        visible: card.playerState.fileMissing
        anchors { left: parent.left; leftMargin: 14; verticalCenter: parent.verticalCenter }
        spacing: 8
        Icon {
            iconName: "triangle-alert"
            size: Chrome.iconMedium
            anchors.verticalCenter: parent.verticalCenter
            color: Chrome.secondaryText
        }
        Text {
            font.family: Chrome.fontFamily
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Voice note file not found")
            color: Chrome.secondaryText
            font.pixelSize: Chrome.fontBody
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    Item {
        visible: !card.playerState.fileMissing
        anchors.fill: parent
        anchors.margins: 12

        AbstractButton {
            id: playButton
            focusPolicy: card.takesTab ? Qt.StrongFocus : Qt.NoFocus
            width: 44
            height: 44
            anchors.verticalCenter: parent.verticalCenter
            hoverEnabled: true
            Accessible.name: card.playerState.isPlaying ? qsTr("Pause") : qsTr("Play")
            ToolTip.visible: hovered
            ToolTip.text: card.playerState.isPlaying ? qsTr("Pause") : qsTr("Play")
            ToolTip.delay: 600
            background: GradientFill {
                radius: width / 2
                startColor: Chrome.accent
                endColor: Chrome.accentEnd
            }
            contentItem: Item {
                Icon {
                    iconName: card.playerState.isPlaying ? "pause" : "play"
                    size: Chrome.iconLarge
                    anchors.centerIn: parent
                    color: Chrome.textOnAccent
                }
            }
            onClicked: card.playerState.togglePlayback()
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            FocusRing { shown: parent.visualFocus }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
        }

        Column {
            anchors { left: playButton.right; leftMargin: 12; right: parent.right; verticalCenter: parent.verticalCenter }
            spacing: 6

            Item {
                width: parent.width
                height: 20
                Text {
                    font.family: Chrome.fontFamily
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Voice Note")
                    color: Chrome.text
                    font.pixelSize: Chrome.fontBody
                    font.weight: Font.DemiBold
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Row {
                    anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                    spacing: 4
                    AbstractButton {
                        id: speedButton
                        focusPolicy: card.takesTab ? Qt.StrongFocus : Qt.NoFocus
                        width: speedText.implicitWidth + 12
                        height: 20
                        hoverEnabled: true
                        Accessible.name: qsTr("Playback speed")
                        Accessible.description: card.playerState.speedLabel
                        ToolTip.visible: hovered
                        ToolTip.text: qsTr("Playback speed")
                        ToolTip.delay: 600
                        background: Rectangle {
                            radius: Chrome.radiusSmall
                            color: speedButton.hovered ? Chrome.hoverFill : "transparent"
                        }
                        contentItem: Text {
                            id: speedText
                            font.family: Chrome.fontFamily
                            text: card.playerState.speedLabel
                            color: Chrome.accent
                            font.pixelSize: Chrome.fontCaption
                            font.weight: Font.DemiBold
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            Accessible.ignored: true
                        }
                        onClicked: card.playerState.cycleSpeed()
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                        FocusRing { shown: parent.visualFocus }
                    }
                    AbstractButton {
                        id: restartButton
                        focusPolicy: card.takesTab ? Qt.StrongFocus : Qt.NoFocus
                        width: 20
                        height: 20
                        enabled: card.playerState.canSeek
                        hoverEnabled: true
                        //: A button: play the voice note again from its start.
                        Accessible.name: qsTr("Restart")
                        ToolTip.visible: hovered
                        ToolTip.text: qsTr("Restart")
                        ToolTip.delay: 600
                        background: Rectangle {
                            radius: Chrome.radiusControl
                            color: restartButton.enabled && restartButton.hovered ? Chrome.hoverFill : "transparent"
                        }
                        contentItem: Item {
                            Icon {
                                iconName: "rotate-ccw"
                                size: Chrome.iconSmall
                                anchors.centerIn: parent
                                color: card.playerState.canSeek ? Chrome.text : Chrome.secondaryText
                            }
                        }
                        onClicked: card.playerState.restart()
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                        FocusRing { shown: parent.visualFocus }
                        HoverHandler { cursorShape: restartButton.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor }
                    }
                }
            }

            // The bar seeks where it is pressed.
            Item {
                id: bar
                objectName: "voiceProgress"
                width: parent.width
                height: 12
                Accessible.role: Accessible.Slider
                //: The slider for the place in the voice note being played.
                Accessible.name: qsTr("Position")
                Accessible.description: //: The voice note's position: "0:12 of 1:05".
                    qsTr("%1 of %2").arg(card.playerState.positionLabel).arg(card.playerState.durationLabel)
                Rectangle {
                    anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter }
                    height: 4
                    radius: Chrome.radiusTiny
                    color: Chrome.hoverFill
                    Rectangle {
                        width: parent.width * card.playerState.progress
                        height: parent.height
                        radius: Chrome.radiusTiny
                        color: Chrome.accent
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: card.playerState.canSeek
                    cursorShape: Qt.PointingHandCursor
                    onPressed: mouse => card.playerState.seekAt(mouse.x, bar.width)
                }
            }

            Item {
                width: parent.width
                height: positionText.implicitHeight
                // Tabular figures, so the digits stand still as they count.
                TabularText {
                    id: positionText
                    objectName: "playerPosition"
                    text: card.playerState.positionLabel
                    color: Chrome.secondaryText
                    pixelSize: Chrome.fontCaption
                }
                TabularText {
                    objectName: "playerDuration"
                    anchors.right: parent.right
                    text: card.playerState.durationLabel
                    color: Chrome.secondaryText
                    pixelSize: Chrome.fontCaption
                }
            }
        }
    }
}
