// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/translations.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>
#include <vector>

namespace quillery {

namespace {

constexpr auto kOwnFolder = ":/i18n";

std::vector<std::unique_ptr<QTranslator>> &installed()
{
    static std::vector<std::unique_ptr<QTranslator>> translators;
    return translators;
}

// "de-DE" → "de_DE": the form translation files are named by.
QString fileLocale(const QString &uiLanguage)
{
    QString name = uiLanguage;
    return name.replace(QLatin1Char('-'), QLatin1Char('_'));
}

// The translation of Quillery for one of the desktop's languages, tried from
// the most particular form down ("de_AT", then "de").
QString ownTranslationFor(const QString &uiLanguage)
{
    QString name = fileLocale(uiLanguage);
    while (!name.isEmpty()) {
        const QString path = QStringLiteral("%1/quillery_%2.qm").arg(QLatin1String(kOwnFolder), name);
        if (QFile::exists(path))
            return path;
        const qsizetype cut = name.lastIndexOf(QLatin1Char('_'));
        name = cut > 0 ? name.left(cut) : QString();
    }
    return {};
}

bool isEnglish(const QString &uiLanguage)
{
    return uiLanguage == QLatin1String("C") || uiLanguage == QLatin1String("POSIX")
        || QLocale(uiLanguage).language() == QLocale::English;
}

} // namespace

QLocale installTranslations(const QStringList &uiLanguages)
{
    for (const auto &translator : installed())
        QCoreApplication::removeTranslator(translator.get());
    installed().clear();

    QString chosen;
    QString ownFile;
    for (const QString &language : uiLanguages) {
        if (isEnglish(language))
            break;
        ownFile = ownTranslationFor(language);
        if (!ownFile.isEmpty()) {
            chosen = language;
            break;
        }
    }
    if (ownFile.isEmpty()) {
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        QLocale::setDefault(english);
        return english;
    }

    const QLocale locale(chosen);
    auto own = std::make_unique<QTranslator>();
    if (own->load(ownFile)) {
        QCoreApplication::installTranslator(own.get());
        installed().push_back(std::move(own));
    }
    // Qt's catalogue for the language brings its parts' texts (the built-in
    // file dialog's, for one) where the system has them installed.
    auto qt = std::make_unique<QTranslator>();
    if (qt->load(
            locale, QStringLiteral("qt"), QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt.get());
        installed().push_back(std::move(qt));
    }
    QLocale::setDefault(locale);
    return locale;
}

} // namespace quillery
