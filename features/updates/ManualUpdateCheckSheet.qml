// SPDX-License-Identifier: GPL-3.0-or-later
// Not "pragma ComponentBehavior: Bound": see UpdateCard.
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Quillery.Chrome
import Quillery.Updates

// "Check for Updates": checks at once, then says what it found. A feed that
// could not be read ends in "Check Failed" with "Try Again".
UpdateCard {
    id: sheet

    property UpdateController controller
    readonly property ManualUpdateCheckState checkState: ManualUpdateCheckState { controller: sheet.controller }
    readonly property int state_: checkState.checkState

    // "View Update": the found update in the (never forced) update dialog.
    signal viewUpdateRequested(var updateInfo)

    cardWidth: 420
    maxCardHeight: 400
    title: qsTr("Check for Updates")
    accent: state_ === ManualUpdateCheckState.UpToDate ? Chrome.success
          : state_ === ManualUpdateCheckState.UpdateAvailable ? Chrome.information
          : state_ === ManualUpdateCheckState.Error ? Chrome.cardDestructive : Chrome.accent

    onOpened: checkState.checkForUpdates()

    Column {
        width: parent.width
        spacing: 10
        topPadding: 8
        bottomPadding: 8
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 44
            height: 44
            BusyIndicator {
                anchors.fill: parent
                running: sheet.visible && sheet.state_ === ManualUpdateCheckState.Checking
                visible: running
            }
            IconImage {
                anchors.fill: parent
                visible: sheet.state_ !== ManualUpdateCheckState.Checking
                sourceSize.width: 44
                sourceSize.height: 44
                source: Chrome.icon(sheet.state_ === ManualUpdateCheckState.UpToDate ? "circle-check"
                                  : sheet.state_ === ManualUpdateCheckState.UpdateAvailable ? "circle-arrow-down"
                                  : "triangle-alert")
                color: sheet.accent
            }
        }
        Text {
            font.family: Chrome.fontFamily
            objectName: "checkTitle"
            visible: text.length > 0
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: sheet.checkState.title
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            color: Chrome.text
            font.pixelSize: Chrome.fontHeading
            font.weight: Font.DemiBold
        }
        Text {
            font.family: Chrome.fontFamily
            objectName: "checkText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: sheet.checkState.text
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            color: Chrome.secondaryText
            font.pixelSize: Chrome.fontBody
            wrapMode: Text.Wrap
        }
    }

    footer: [
        DialogButton {
            visible: sheet.state_ === ManualUpdateCheckState.UpToDate || sheet.state_ === ManualUpdateCheckState.Error
            label: qsTr("Close")
            onTriggered: sheet.closeAnimated()
        },
        DialogButton {
            visible: sheet.state_ === ManualUpdateCheckState.Error
            label: qsTr("Try Again")
            isPrimary: true
            onTriggered: sheet.checkState.checkForUpdates()
        },
        DialogButton {
            visible: sheet.state_ === ManualUpdateCheckState.UpdateAvailable
            //: A button: decide about the update another time.
            label: qsTr("Later")
            onTriggered: sheet.closeAnimated()
        },
        DialogButton {
            visible: sheet.state_ === ManualUpdateCheckState.UpdateAvailable
            label: qsTr("View Update")
            isPrimary: true
            onTriggered: {
                const info = sheet.checkState.updateInfo
                sheet.close()
                sheet.viewUpdateRequested(info)
            }
        }
    ]
}
