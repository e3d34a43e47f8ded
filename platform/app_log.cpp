// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/app_log.h"

// Defines the shared log category, with debug and info messages off by default.
Q_LOGGING_CATEGORY(lcApp, "quillery.app", QtWarningMsg)
