// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.impl
import Quillery.Chrome

// Shown under the composer's row while a voice note is recorded: a red card
// with a pulsing microphone, the elapsed time, and Cancel and Stop.
Rectangle {
    id: indicator

    property string elapsedLabel
    signal cancel()
    signal stop()

    readonly property bool isHovered: hover.hovered
    // Between 0.6 and 1.0 and back while shown, for the badge's glow.
    property real pulse

    implicitHeight: 56
    radius: Chrome.radiusCard
    color: Qt.rgba(1, 0.23, 0.19, Chrome.isDark ? 0.16 : 0.08)
    border.width: isHovered ? 2 : 1
    border.color: Qt.rgba(1, 0.23, 0.19, isHovered ? 0.7 : 0.35)
    Behavior on border.color { ColorAnimation { duration: Chrome.durationFast } }

    HoverHandler { id: hover }

    SequentialAnimation on pulse {
        running: indicator.visible
        loops: Animation.Infinite
        NumberAnimation { from: 0.6; to: 1.0; duration: Chrome.durationPulse; easing.type: Easing.InOutQuad }
        NumberAnimation { from: 1.0; to: 0.6; duration: Chrome.durationPulse; easing.type: Easing.InOutQuad }
    }

    Row {
        anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
        spacing: 12

        Item {
            width: 36
            height: 36
            anchors.verticalCenter: parent.verticalCenter
            Rectangle {
                anchors.centerIn: parent
                width: 36 + 8 * indicator.pulse
                height: width
                radius: width / 2
                color: Chrome.destructive
                opacity: 0.25 * indicator.pulse
            }
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: Chrome.destructive
                opacity: 0.55 + 0.45 * indicator.pulse
                Icon {
                    iconName: "mic"
                    size: Chrome.iconLarge
                    anchors.centerIn: parent
                    color: Chrome.textOnAccent
                }
            }
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                font.family: Chrome.fontFamily
                //: Shown while a voice note is being recorded.
                text: qsTr("Recording")
                color: Chrome.destructive
                font.pixelSize: Chrome.fontBody
                font.weight: Font.DemiBold
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            // Tabular figures, so the label does not jump as it counts.
            TabularText {
                objectName: "recordingElapsed"
                text: indicator.elapsedLabel
                pixelSize: Chrome.fontBody
            }
        }
    }

    Row {
        anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
        spacing: 8
        RecordingButton {
            label: qsTr("Cancel")
            isPrimary: false
            onActivated: indicator.cancel()
        }
        RecordingButton {
            //: A button: end the voice recording and keep it.
            label: qsTr("Stop")
            isPrimary: true
            onActivated: indicator.stop()
        }
    }

    // Acts on release, not on press; a press that leaves the button does nothing.
    component RecordingButton: Rectangle {
        id: button
        property string label
        property bool isPrimary
        signal activated()

        readonly property bool isHovered: area.containsMouse
        readonly property bool isPressed: area.pressed && area.containsMouse

        width: caption.implicitWidth + 28
        height: 32
        radius: Chrome.radiusMedium
        color: isPrimary
               ? (isPressed ? Qt.darker(Chrome.destructive, 1.2) : isHovered ? Qt.lighter(Chrome.destructive, 1.15) : Chrome.destructive)
               : (isPressed ? Qt.darker(Chrome.surface, 1.12) : isHovered ? Chrome.hoverFill : Chrome.surface)
        border.width: isPrimary ? 0 : 1
        border.color: Chrome.surfaceBorder
        Behavior on color { ColorAnimation { duration: Chrome.durationFast } }
        Accessible.role: Accessible.Button
        Accessible.name: label
        Accessible.onPressAction: button.activated()

        Text {
            id: caption
            font.family: Chrome.fontFamily
            anchors.centerIn: parent
            text: button.label
            color: button.isPrimary ? Chrome.textOnAccent : Chrome.text
            font.pixelSize: Chrome.fontBody
            font.weight: Font.Medium
            Accessible.ignored: true
        }
        MouseArea {
            id: area
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onReleased: if (containsMouse) button.activated()
        }
    }
}
