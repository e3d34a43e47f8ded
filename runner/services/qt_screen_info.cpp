// SPDX-License-Identifier: GPL-3.0-or-later
#include "runner/services/qt_screen_info.h"

#include <QGuiApplication>
#include <QScreen>

namespace quillery::host {

QRect QtScreenInfo::primaryScreenArea() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace quillery::host
