// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quillery.Chrome

// A note's actions as a menu for the keyboard: Up and Down choose (Home and
// End the first and the last), Return runs, Escape closes. It opens with the
// first entry chosen.
Menu {
    id: menu

    // Entries { id, label, destructive } in order.
    property var entries: []

    signal chosen(string actionId)

    //: The title a screen reader hears for the menu of a note's actions.
    title: qsTr("Note actions")
    padding: 4
    onOpened: menu.currentIndex = 0
    // Heard by its title; the page behind leaves the tree while it is up.
    ModalLayer { within: menu.contentItem; active: menu.visible; name: menu.title }

    background: Rectangle {
        implicitWidth: 200
        radius: Chrome.radiusMedium
        color: Chrome.surface
        border.color: Chrome.surfaceBorder
    }

    Instantiator {
        model: menu.entries
        delegate: MenuItem {
            id: entry
            required property var modelData
            text: modelData.label
            Accessible.name: text
            implicitHeight: 30
            onTriggered: menu.chosen(modelData.id)
            Keys.onReturnPressed: triggered()
            Keys.onEnterPressed: triggered()
            // Home and End to the first and the last entry, as in other menus.
            Keys.onPressed: (event) => {
                if (event.key === Qt.Key_Home || event.key === Qt.Key_End) {
                    menu.currentIndex = event.key === Qt.Key_Home ? 0 : menu.count - 1
                    event.accepted = true
                }
            }
            contentItem: Text {
                leftPadding: 8
                text: entry.text
                font.family: Chrome.fontFamily
                font.pixelSize: Chrome.fontBody
                color: entry.modelData.destructive === true ? Chrome.destructive : Chrome.text
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                radius: Chrome.radiusSmall
                color: entry.highlighted ? Chrome.hoverFill : "transparent"
                FocusRing { shown: entry.highlighted; controlRadius: Chrome.radiusSmall; inset: true }
            }
        }
        onObjectAdded: (index, object) => menu.insertItem(index, object)
        onObjectRemoved: (index, object) => menu.removeItem(object)
    }
}
