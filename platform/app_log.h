// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QLoggingCategory>

// Declares the log category for every includer, exported so other modules can use it.
APP_EXPORT Q_DECLARE_LOGGING_CATEGORY(lcApp)
