// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace quillery::host {

enum class SceneRenderer {
    // Qt Quick's own choice: OpenGL (or what the platform prefers) through its hardware interface.
    Default,
    // Qt Quick's software renderer, drawing with the processor.
    Software,
};

// Without a graphics device to draw with, OpenGL on Linux is an emulation
// (Mesa's llvmpipe): it loads a compiler of some 55 MB, compiles every
// shader as it is first used and starts slower than Qt Quick's own software
// renderer, which draws these screens faster and in a third of the memory.
// A machine with a device the drivers can open (a render node, or the
// proprietary NVIDIA driver's control device) draws as Qt chooses, and a
// renderer named in the environment (QT_QUICK_BACKEND, QSG_RHI_BACKEND) is
// kept. `deviceRoot` is "/dev" outside tests.
SceneRenderer chooseSceneRenderer(const QProcessEnvironment &environment, const QString &deviceRoot);

// Before the first window: applies the choice for this machine.
void chooseSceneRendererForThisMachine();

} // namespace quillery::host
