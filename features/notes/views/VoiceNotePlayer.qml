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
    readonly property VoiceNotePlayerState playerState: VoiceNotePlayerState {
        services: Services
        path: card.path
        storedDurationMs: card.duration
    }

    implicitHeight: playerState.fileMissing ? 48 : 76
    radius: 12
    color: Chrome.surface
    border.width: 1
    border.color: hover.hovered && !playerState.fileMissing ? Chrome.accent : Chrome.surfaceBorder
    Behavior on border.color { ColorAnimation { duration: 200 } }

    HoverHandler { id: hover }

    Row {
        visible: card.playerState.fileMissing
        anchors { left: parent.left; leftMargin: 14; verticalCenter: parent.verticalCenter }
        spacing: 8
        IconImage {
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            sourceSize: Qt.size(16, 16)
            source: Chrome.icon("triangle-alert")
            color: Chrome.secondaryText
        }
        Text {
            font.family: Chrome.fontFamily
            anchors.verticalCenter: parent.verticalCenter
            text: "Voice note file not found"
            color: Chrome.secondaryText
            font.pixelSize: 13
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
            width: 44
            height: 44
            anchors.verticalCenter: parent.verticalCenter
            hoverEnabled: true
            Accessible.name: card.playerState.isPlaying ? "Pause" : "Play"
            ToolTip.visible: hovered
            ToolTip.text: card.playerState.isPlaying ? "Pause" : "Play"
            ToolTip.delay: 600
            background: Rectangle {
                radius: width / 2
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: Chrome.accent }
                    GradientStop { position: 1; color: Chrome.accentEnd }
                }
            }
            contentItem: Item {
                IconImage {
                    anchors.centerIn: parent
                    width: 18
                    height: 18
                    sourceSize: Qt.size(18, 18)
                    source: Chrome.icon(card.playerState.isPlaying ? "pause" : "play")
                    color: "white"
                }
            }
            onClicked: card.playerState.togglePlayback()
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
                    text: "Voice Note"
                    color: Chrome.text
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Row {
                    anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                    spacing: 4
                    AbstractButton {
                        id: speedButton
                        width: speedText.implicitWidth + 12
                        height: 20
                        hoverEnabled: true
                        Accessible.name: "Playback speed"
                        Accessible.description: card.playerState.speedLabel
                        ToolTip.visible: hovered
                        ToolTip.text: "Playback speed"
                        ToolTip.delay: 600
                        background: Rectangle {
                            radius: 6
                            color: speedButton.hovered ? Chrome.hoverFill : "transparent"
                        }
                        contentItem: Text {
                            id: speedText
                            font.family: Chrome.fontFamily
                            text: card.playerState.speedLabel
                            color: Chrome.accent
                            font.pixelSize: 11
                            font.weight: Font.DemiBold
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            Accessible.ignored: true
                        }
                        onClicked: card.playerState.cycleSpeed()
                    }
                    AbstractButton {
                        id: restartButton
                        width: 20
                        height: 20
                        enabled: card.playerState.canSeek
                        hoverEnabled: true
                        Accessible.name: "Restart"
                        ToolTip.visible: hovered
                        ToolTip.text: "Restart"
                        ToolTip.delay: 600
                        background: Rectangle {
                            radius: 10
                            color: restartButton.enabled && restartButton.hovered ? Chrome.hoverFill : "transparent"
                        }
                        contentItem: Item {
                            IconImage {
                                anchors.centerIn: parent
                                width: 14
                                height: 14
                                sourceSize: Qt.size(14, 14)
                                source: Chrome.icon("rotate-ccw")
                                color: card.playerState.canSeek ? Chrome.text : Chrome.secondaryText
                            }
                        }
                        onClicked: card.playerState.restart()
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
                Accessible.name: "Position"
                Accessible.description: card.playerState.positionLabel + " of " + card.playerState.durationLabel
                Rectangle {
                    anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter }
                    height: 4
                    radius: 2
                    color: Chrome.hoverFill
                    Rectangle {
                        width: parent.width * card.playerState.progress
                        height: parent.height
                        radius: 2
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
                    pixelSize: 11
                }
                TabularText {
                    objectName: "playerDuration"
                    anchors.right: parent.right
                    text: card.playerState.durationLabel
                    color: Chrome.secondaryText
                    pixelSize: 11
                }
            }
        }
    }
}
