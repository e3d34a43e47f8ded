// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QString>

namespace quillery {

// What the plain confirmation asks, in the caller's words.
struct APP_EXPORT ConfirmDialogRequest {
    QString title;
    QString message;
    QString confirmLabel;
    QString cancelLabel;
    bool isDestructive = false;
};

} // namespace quillery
