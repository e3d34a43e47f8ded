// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGuiApplication>

namespace quillery::host {

// The host's answers to the application's questions of the platform.
struct AppDelegate {
    // The program ends when its one window closes.
    static constexpr bool shouldTerminateAfterLastWindowClosed = true;

    static void applyTo(QGuiApplication &application)
    {
        application.setQuitOnLastWindowClosed(shouldTerminateAfterLastWindowClosed);
    }
};

} // namespace quillery::host
