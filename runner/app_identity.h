// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QGuiApplication;

namespace quillery::host {

// Before the application is made: where a desktop portal answers, the file
// dialogs are the desktop's own, through Qt's portal theme. A theme the user
// chose is kept.
void choosePlatformTheme();

// The name desktops match the window with its launcher entry by (the Wayland
// app id and the entry's file name), and the window's icon.
void identifyApplication(QGuiApplication &application);

} // namespace quillery::host
