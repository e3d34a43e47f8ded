// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import Quillery.Chrome

ConfirmationCard {
    title: qsTr("Replay Onboarding")
    message: qsTr("This will show the intro slides again. Your data is safe.")
    cardWidth: 400
    maxCardHeight: 300
    primaryLabel: qsTr("Replay")
}
