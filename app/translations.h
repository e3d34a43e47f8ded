// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QLocale>
#include <QStringList>

namespace quillery {

// The language the window speaks: the first of the desktop's languages that
// Quillery has a translation for, or English when an English one comes first
// or none has one. Installs Quillery's translation and Qt's own (the built-in
// dialogs' texts) for it, and makes it the default locale, so numbers, dates
// and times follow it. Called again, it replaces what it installed before.
// Returns the language chosen.
APP_EXPORT QLocale installTranslations(const QStringList &uiLanguages = QLocale::system().uiLanguages());

} // namespace quillery
