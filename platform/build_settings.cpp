// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/build_settings.h"

namespace quillery {

QUrl updateServerBaseUrl()
{
    return QUrl(QStringLiteral(QUILLERY_UPDATE_BASE_URL));
}

} // namespace quillery
