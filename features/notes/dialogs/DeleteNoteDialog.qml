// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import Quillery.Chrome

ConfirmationCard {
    title: "Delete Note"
    message: "The note and any attachments will be permanently removed."
    isDestructive: true
    cardWidth: 400
    maxCardHeight: 300
    primaryLabel: "Delete"
}
