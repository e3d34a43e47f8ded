// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QString>

#include <qcoro/qcorotask.h>

namespace quillery {

class AppDatabase;

// The text of the welcome note as it is stored (trimmed).
APP_EXPORT QString welcomeNoteText();
APP_EXPORT QString starterStackName();

// Makes sure the store is not empty: the starter stack when there is no
// stack, the welcome note when there is no note. The two are independent.
APP_EXPORT QCoro::Task<> ensureStarterContent(AppDatabase *database);

} // namespace quillery
