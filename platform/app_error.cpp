// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/app_error.h"

namespace quillery {

AppError::AppError(ErrorKind kind, const std::string &message, QString field, QString userText)
    : std::runtime_error(message)
    , m_kind(kind)
    , m_field(std::move(field))
    , m_userText(std::move(userText))
{
}

} // namespace quillery
