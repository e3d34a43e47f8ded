// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import Quillery.Chrome

ConfirmationCard {
    title: qsTr("Delete Stack")
    message: qsTr("All notes inside will move back to the timeline. This cannot be undone.")
    isDestructive: true
    cardWidth: 420
    maxCardHeight: 320
    primaryLabel: qsTr("Delete")
}
