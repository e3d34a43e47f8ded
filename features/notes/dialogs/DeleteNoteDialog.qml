// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import Quillery.Chrome

ConfirmationCard {
    title: qsTr("Delete Note")
    message: qsTr("The note and any attachments will be permanently removed.")
    isDestructive: true
    cardWidth: 400
    maxCardHeight: 300
    primaryLabel: qsTr("Delete")
}
