// SPDX-License-Identifier: GPL-3.0-or-later
// Not "pragma ComponentBehavior: Bound": see UpdateCard.
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Quillery.Chrome
import Quillery.Updates

// A newer build: its version and notes, and the way to download it. A forced
// update (the running version is below the release's minimum) cannot be put
// off: no "Later", no cross, the backdrop and Escape do nothing, and the
// dialog stays after the download has been opened.
UpdateCard {
    id: dialog

    property var updateInfo
    property bool isForced: false
    readonly property bool isCritical: updateInfo ? updateInfo.critical : false

    accent: isCritical ? Chrome.cardDestructive : Chrome.information
    title: isForced ? qsTr("Update Required") : qsTr("Update Available")
    subtitle: qsTr("Version %1").arg(updateInfo ? updateInfo.version : "")
    closable: !isForced

    function handleLater(): void {
        if (!dialog.isForced)
            dialog.closeAnimated()
    }
    function handleDownload(): void {
        if (!Services.openLink(dialog.updateInfo ? dialog.updateInfo.downloadUrl : ""))
            return
        if (!dialog.isForced)
            dialog.close()
    }

    Rectangle {
        visible: dialog.isForced
        width: parent.width
        height: notice.implicitHeight + 24
        radius: Chrome.radiusMedium
        color: Chrome.failureTint
        border.color: Chrome.failureTintBorder
        Row {
            id: notice
            anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 12 }
            spacing: 8
            Icon {
                iconName: "triangle-alert"
                size: Chrome.iconMedium
                color: Chrome.cardDestructive
            }
            Text {
                font.family: Chrome.fontFamily
                width: parent.width - 24
                text: qsTr("Your version is no longer supported. Please update to continue.")
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                color: Chrome.text
                font.pixelSize: Chrome.fontBody
                wrapMode: Text.Wrap
            }
        }
    }
    Text {
        font.family: Chrome.fontFamily
        objectName: "releaseNotes"
        visible: text.length > 0
        width: parent.width
        text: dialog.updateInfo ? dialog.updateInfo.releaseNotes : ""
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        textFormat: Text.PlainText
        color: Chrome.text
        font.pixelSize: Chrome.fontBody
        wrapMode: Text.Wrap
    }

    footer: [
        DialogButton {
            visible: !dialog.isForced
            //: A button: decide about the update another time.
            label: qsTr("Later")
            onTriggered: dialog.handleLater()
        },
        DialogButton {
            label: qsTr("Download Update")
            isPrimary: true
            solidColor: dialog.isCritical ? Chrome.cardDestructive : Chrome.information
            onTriggered: dialog.handleDownload()
        }
    ]
}
