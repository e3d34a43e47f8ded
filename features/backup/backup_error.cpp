// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/backup/backup_error.h"

#include "chrome/user_message.h"

#include <QLocale>

namespace quillery {

QString failureDetail(const std::exception &error)
{
    const QLocale::Language language = QLocale().language();
    if (dynamic_cast<const BackupError *>(&error) || language == QLocale::English || language == QLocale::C)
        return QString::fromUtf8(error.what());
    return userMessageFor(error);
}

} // namespace quillery
