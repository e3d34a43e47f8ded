// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chrome/toast_model.h"
#include "platform/app_export.h"

namespace quillery {

// The one way screens show a short notice.
class APP_EXPORT NotificationUtils {
public:
    NotificationUtils() = delete;

    static void showSnackBar(const QString &message) { ToastModel::instance()->show(message); }
};

} // namespace quillery
