// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chrome/toast_model.h"
#include "platform/app_export.h"

namespace quillery {

// The one way screens show a short notice.
class APP_EXPORT NotificationUtils {
public:
    // Not instantiable: the class only groups static calls that end in the one ToastModel.
    NotificationUtils() = delete;

    static void showSnackBar(const QString &message, ToastModel::Kind kind = ToastModel::Kind::Success)
    {
        ToastModel::instance()->show(message, kind);
    }
    // Goes through showSnackBar, so a failure is listed and timed like any other toast and differs
    // only in its kind.
    static void showFailure(const QString &message) { showSnackBar(message, ToastModel::Kind::Failure); }
    static void showInformation(const QString &message) { showSnackBar(message, ToastModel::Kind::Information); }
};

} // namespace quillery
