// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/app_log.h"

// Logging category for the application; warnings and errors pass by default.
Q_LOGGING_CATEGORY(lcApp, "quillery.app", QtWarningMsg)
