// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quillery.Onboarding

// The replayed tour as a full page on top of the page that asked for it. It
// clears the finished flag as it opens (the home screen below goes back to
// its slides too); finishing marks the tour complete, and once that is done
// the page closes itself, back to the first page of its stack.
OnboardingPage {
    id: replay

    required property OnboardingController controller

    Component.onCompleted: replay.controller.replayTour()
    onFinished: replay.controller.finishTour()

    Connections {
        target: replay.controller
        function onTourFinished(): void {
            if (replay.StackView.view)
                replay.StackView.view.pop(null)
        }
    }
}
