// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Quillery

ConfirmationCard {
    title: "Delete Stack"
    message: "All notes inside will move back to the timeline. This cannot be undone."
    isDestructive: true
    cardWidth: 420
    maxCardHeight: 320
    primaryLabel: "Delete"
}
