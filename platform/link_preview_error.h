// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_error.h"
#include "platform/app_export.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

namespace quillery {

// Fixes the kind to LinkPreviewUnavailable and leaves field empty, so callers can catch this type
// alone or handle it as any AppError.
class APP_EXPORT LinkPreviewError : public AppError {
public:
    explicit LinkPreviewError(const std::string &message)
        : AppError(ErrorKind::LinkPreviewUnavailable, message)
    {
    }
};

} // namespace quillery
