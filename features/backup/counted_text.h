// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace quillery {

// "3 notes": in English from the code's own singular and plural, as the
// messages have always read; in another language from the plural forms the
// translation gives `translatable` (a QT_TRANSLATE_N_NOOP text of the
// "Backup" context, with %Ln for the count).
QString countedText(qsizetype count, const QString &singular, const QString &plural, const char *translatable);

// "2 stack names were shortened to 80 characters.": what an import says of
// the names it cut to fit the store.
QString shortenedStackNamesText(qsizetype count);

} // namespace quillery
