// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_error.h"
#include "platform/app_export.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quillery {

// Carries the message of a failed attachment save or folder creation to the caller as an AppError
// whose kind is fixed to AttachmentNotStored.
class APP_EXPORT AttachmentStorageError : public AppError {
public:
    explicit AttachmentStorageError(const std::string &message)
        : AppError(ErrorKind::AttachmentNotStored, message)
    {
    }
};

} // namespace quillery
