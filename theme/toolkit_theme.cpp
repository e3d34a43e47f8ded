// SPDX-License-Identifier: GPL-3.0-or-later
#include "theme/toolkit_theme.h"

#include "theme/theme_controller.h"

#include <QDirIterator>
#include <QFontDatabase>
#include <QGuiApplication>

#include <functional>

namespace quillery {

namespace {

QColor mix(const QColor &from, const QColor &to, double t)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
        float(from.greenF() + (to.greenF() - from.greenF()) * t), float(from.blueF() + (to.blueF() - from.blueF()) * t),
        float(from.alphaF() + (to.alphaF() - from.alphaF()) * t));
}

QPalette mix(const QPalette &from, const QPalette &to, double t)
{
    QPalette palette = to;
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = QPalette::ColorGroup(group);
            const auto r = QPalette::ColorRole(role);
            palette.setColor(g, r, mix(from.color(g, r), to.color(g, r), t));
        }
    }
    return palette;
}

} // namespace

namespace {

// The bundled files not registered yet, by name ("Lato-Bold.ttf").
QStringList &unregisteredFonts()
{
    static QStringList files = [] {
        QStringList names;
        QDirIterator found(
            QStringLiteral(":/fonts"), {QStringLiteral("*.ttf")}, QDir::Files, QDirIterator::Subdirectories);
        while (found.hasNext())
            names.append(found.next());
        return names;
    }();
    return files;
}

// Emoji are drawn from the colour emoji font when it is installed. Left to
// the system's fallback, a face with plain outlines of some of them (DejaVu
// Sans draws the smileys) comes first, and a line mixes both kinds.
void preferColourEmoji(const QStringList &families)
{
    static const QString emoji = QStringLiteral("Noto Color Emoji");
    for (const QString &family : families) {
        if (!QFont::substitutes(family).contains(emoji))
            QFont::insertSubstitution(family, emoji);
    }
}

void registerFontFiles(const std::function<bool(const QString &)> &wanted)
{
    QStringList &files = unregisteredFonts();
    for (auto it = files.begin(); it != files.end();) {
        if (!wanted(*it)) {
            ++it;
            continue;
        }
        const int id = QFontDatabase::addApplicationFont(*it);
        if (id < 0)
            qWarning("The font %s could not be loaded.", qPrintable(*it));
        else
            preferColourEmoji(QFontDatabase::applicationFontFamilies(id));
        it = files.erase(it);
    }
}

} // namespace

void registerBundledFonts()
{
    registerFontFiles([](const QString &) { return true; });
}

void registerBundledFont(const QString &family)
{
    // The files are named after their family, without its spaces
    // ("SpaceGrotesk_700Bold.ttf", "Lato-Bold.ttf").
    const QString prefix = QString(family).remove(QLatin1Char(' '));
    registerFontFiles([&prefix](const QString &file) {
        const QString name = file.mid(file.lastIndexOf(QLatin1Char('/')) + 1);
        return name.startsWith(prefix, Qt::CaseInsensitive)
            && (name.size() == prefix.size() || !name.at(prefix.size()).isLetter());
    });
}

ToolkitTheme::ToolkitTheme(ThemeController *controller, QObject *parent)
    : QObject(parent)
    , m_controller(controller)
{
    m_blend.setDuration(transitionMs);
    m_blend.setStartValue(0.0);
    m_blend.setEndValue(1.0);
    connect(&m_blend, &QVariantAnimation::valueChanged, this,
        [this](const QVariant &value) { QGuiApplication::setPalette(mix(m_from, m_to, value.toDouble())); });
    connect(controller, &ThemeController::appearanceChanged, this, [this] { apply(true); });
    apply(false);
}

void ToolkitTheme::apply(bool animated)
{
    if (!m_controller)
        return;
    // Only the family in use is registered at start; the others when the
    // font choice shows them, or when one is chosen.
    registerBundledFont(m_controller->fontFamily());
    QFont font = QGuiApplication::font();
    if (font.families() != QStringList{m_controller->fontFamily()}) {
        font.setFamilies(QStringList{m_controller->fontFamily()});
        QGuiApplication::setFont(font);
    }
    const QPalette target = m_controller->currentTheme().toPalette();
    if (target == m_to && m_blend.state() != QAbstractAnimation::Running)
        return;
    m_from = animated ? QGuiApplication::palette() : target;
    m_to = target;
    m_blend.stop();
    if (animated) {
        m_blend.start();
    } else {
        QGuiApplication::setPalette(target);
    }
}

} // namespace quillery
