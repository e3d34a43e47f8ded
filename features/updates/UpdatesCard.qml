// SPDX-License-Identifier: GPL-3.0-or-later
// Not "pragma ComponentBehavior: Bound": it makes dialogs from components.
import QtQuick
import Quillery.Chrome
import Quillery.Updates

// The updates card of the About section: what the automatic checks do, and
// the manual check.
Rectangle {
    id: card

    property UpdateController controller

    height: column.implicitHeight + 40
    radius: Chrome.radiusCard
    color: Chrome.surface
    border.color: Chrome.surfaceBorder

    Column {
        id: column
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 20 }
        spacing: 12
        SectionHeader {
            title: qsTr("Updates")
        }
        Text {
            font.family: Chrome.fontFamily
            width: parent.width
            text: qsTr("Quillery automatically checks for updates in the background. You can also manually check for updates at any time.")
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            color: Chrome.secondaryText
            font.pixelSize: Chrome.fontBody
            wrapMode: Text.Wrap
        }
        BorderedButton {
            label: qsTr("Check for Updates")
            iconName: "circle-arrow-down"
            onPressedAction: {
                const sheet = sheetComponent.createObject(card)
                sheet.dismissed.connect(() => sheet.destroy())
                sheet.viewUpdateRequested.connect(info => {
                    const dialog = dialogComponent.createObject(card, { updateInfo: info, isForced: false })
                    dialog.dismissed.connect(() => dialog.destroy())
                    dialog.open()
                })
                sheet.open()
            }
        }
    }

    Component {
        id: sheetComponent
        ManualUpdateCheckSheet { controller: card.controller }
    }
    Component {
        id: dialogComponent
        UpdateDialog {}
    }
}
