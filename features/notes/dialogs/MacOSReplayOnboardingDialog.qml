// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Quillery

ConfirmationCard {
    title: "Replay Onboarding"
    message: "This will show the intro slides again. Your data is safe."
    cardWidth: 400
    maxCardHeight: 300
    primaryLabel: "Replay"
}
