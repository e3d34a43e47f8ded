// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.impl
import Quillery.Chrome

// One toast card: a badge that says what kind of notice it is (a check for
// something done, an "i" for something to know, a warning sign in the error
// colour for a failure) and the message, at most 400 px wide; fades in and
// slides down from one card height above over 300 ms.
Rectangle {
    id: card

    required property string message
    required property int kind
    readonly property bool isFailure: kind === ToastModel.Failure
    readonly property bool isInformation: kind === ToastModel.Information
    property real progress: 0

    width: Math.min(400, row.implicitWidth + 28)
    height: row.implicitHeight + 20
    radius: Chrome.radiusCard
    color: Chrome.themeSurfaceContainer
    border.color: Chrome.themeOutlineVariant
    opacity: progress
    transform: Translate { y: -(1 - slide.progress) * card.height }
    Accessible.role: Accessible.AlertMessage
    Accessible.name: message
    //: The kind of a notice, read after its text: it went wrong, it informs, or it is done.
    Accessible.description: isFailure ? qsTr("Error") : isInformation ? qsTr("Information") : qsTr("Done")

    QtObject {
        id: slide
        property real progress: 0
    }
    ParallelAnimation {
        running: true
        NumberAnimation { target: card; property: "progress"; from: 0; to: 1; duration: Chrome.durationSlow; easing.type: Easing.OutQuad }
        NumberAnimation { target: slide; property: "progress"; from: 0; to: 1; duration: Chrome.durationSlow; easing.type: Easing.OutCubic }
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        Rectangle {
            objectName: "toastBadge"
            width: 20
            height: 20
            radius: Chrome.radiusControl
            color: card.isFailure ? Chrome.destructive : card.isInformation ? Chrome.activeBlue : Chrome.themePrimary
            anchors.verticalCenter: parent.verticalCenter
            Icon {
                iconName: card.isFailure ? "triangle-alert" : card.isInformation ? "info" : "circle-check"
                size: Chrome.iconSmall
                objectName: "toastIcon"
                anchors.centerIn: parent
                color: card.isFailure || card.isInformation ? Chrome.textOnAccent : Chrome.themeOnPrimary
            }
        }
        Text {
            font.family: Chrome.fontFamily
            width: Math.min(implicitWidth, 400 - 28 - 28)
            text: card.message
            color: Chrome.themeOnSurface
            font.pixelSize: Chrome.fontBody
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
    }
}
