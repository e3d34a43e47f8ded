// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/backup/counted_text.h"

#include <QCoreApplication>
#include <QLocale>

namespace quillery {

QString countedText(qsizetype count, const QString &singular, const QString &plural, const char *translatable)
{
    const QLocale locale;
    if (locale.language() == QLocale::English || locale.language() == QLocale::C || !translatable)
        return QStringLiteral("%1 %2").arg(locale.toString(count), count == 1 ? singular : plural);
    return QCoreApplication::translate("Backup", translatable, nullptr, int(count));
}

QString shortenedStackNamesText(qsizetype count)
{
    //: After an import's summary: "1 stack name was shortened…", names longer than a stack name may be.
    return QCoreApplication::translate("Backup", "%1 shortened to 80 characters.")
        .arg(countedText(count, QStringLiteral("stack name was"), QStringLiteral("stack names were"),
            QT_TRANSLATE_N_NOOP("Backup", "%Ln stack names were")));
}

} // namespace quillery
