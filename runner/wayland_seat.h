// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcessEnvironment>

namespace quillery::host {

// Whether Qt will draw this process's windows through Wayland: the platform
// is named so, or none is named and the session is a Wayland one.
bool choosesWaylandPlatform(const QProcessEnvironment &environment);

// Whether the compositor behind WAYLAND_DISPLAY (or the default socket)
// announces a seat; false when there is no compositor to ask.
bool waylandCompositorOffersSeat();

// Qt's Wayland text input reads the seat's text-input object without looking
// whether a seat exists, and a compositor without one (a headless or kiosk
// one) crashes the first text field made. With no seat at start, the plain
// compose input context takes text instead: keys still arrive through
// whatever keyboard the compositor offers later, dead keys compose, only an
// input method of the compositor's is not used in this run. A context named
// in QT_IM_MODULE is always kept.
void avoidSeatlessTextInput();

} // namespace quillery::host
