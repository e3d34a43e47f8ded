// SPDX-License-Identifier: GPL-3.0-or-later
// The appearance controller over an in-memory preferences store, the colour
// functions, the custom theme JSON, the colour-scheme generator, the
// toolkit's palette and font, and the desktop's light/dark preference read
// from a portal on a private D-Bus bus started here.
#include "platform/preferences.h"
#include "runner/services/portal_system_appearance.h"
#include "tests/support/memory_preferences.h"
#include "tests/support/test_support.h"
#include "theme/color_scheme.h"
#include "theme/color_utils.h"
#include "theme/custom_theme_definition.h"
#include "theme/theme_controller.h"
#include "theme/theme_registry.h"
#include "theme/toolkit_theme.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QScopeGuard>
#include <QTest>
#include <QThread>

using namespace quillery;
using namespace quillery::test;

namespace {

class FixedAppearance final : public SystemAppearance {
public:
    bool dark = false;
    bool prefersDark() const override { return dark; }
};

// What the desktop portal offers of its Settings interface: Read, and the
// SettingChanged signal.
class FakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    uint colorScheme = 0;

public Q_SLOTS:
    QDBusVariant Read(const QString &nameSpace, const QString &key)
    {
        if (nameSpace == QStringLiteral("org.freedesktop.appearance") && key == QStringLiteral("color-scheme"))
            return QDBusVariant(QVariant::fromValue(QDBusVariant(colorScheme)));
        return QDBusVariant(QVariant(QString()));
    }

Q_SIGNALS:
    void SettingChanged(const QString &nameSpace, const QString &key, const QDBusVariant &value);
};

QString customTheme(const char *id, const char *name, QRgb primary)
{
    return QString::fromStdString(
        CustomThemeDefinition{QString::fromUtf8(id), QString::fromUtf8(name), primary, 0xFF00AA55, 0xFF5500AA}
            .toJson()
            .dump());
}

double lightnessOf(QRgb color)
{
    return QColor::fromRgba(color).toHsl().lightnessF();
}

} // namespace

class TestTheme : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void loadsWithItsFallbacks_data()
    {
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("font");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("themes");

        const int system = int(ThemeController::ThemeMode::System);
        const int dark = int(ThemeController::ThemeMode::Dark);
        const int light = int(ThemeController::ThemeMode::Light);
        QTest::newRow("empty") << QVariantMap{} << "dash"
                               << "spaceGrotesk" << system << 4;
        QTest::newRow("stored choices") << QVariantMap{{"appearance.themeMode", "dark"},
            {"appearance.selectedThemeId", "jungle"}, {"appearance.selectedFontId", "merriweather"}}
                                        << "jungle"
                                        << "merriweather" << dark << 4;
        QTest::newRow("light") << QVariantMap{{"appearance.themeMode", "light"}} << "dash"
                               << "spaceGrotesk" << light << 4;
        QTest::newRow("wrong case") << QVariantMap{{"appearance.themeMode", "Dark"},
            {"appearance.selectedFontId", "Lato"}}
                                    << "dash"
                                    << "spaceGrotesk" << system << 4;
        QTest::newRow("unknown ids") << QVariantMap{{"appearance.selectedThemeId", "neon"},
            {"appearance.selectedFontId", "comic"}}
                                     << "dash"
                                     << "spaceGrotesk" << system << 4;
        QTest::newRow("a malformed and a valid custom theme")
            << QVariantMap{{"appearance.customThemes",
                               QStringList{QStringLiteral("{\"id\":\"x\""), customTheme("ocean", "Ocean", 0xFF1060A0)}},
                   {"appearance.selectedThemeId", "ocean"}}
            << "ocean"
            << "spaceGrotesk" << system << 5;
        QTest::newRow("wrong types are malformed")
            << QVariantMap{{"appearance.customThemes",
                               QStringList{QStringLiteral("[1,2]"),
                                   QStringLiteral(R"({"id":"a","name":"A","primary":1.5,"secondary":1,"tertiary":1})"),
                                   QStringLiteral(
                                       R"({"id":"b","name":"B","primary":"red","secondary":1,"tertiary":1})"),
                                   QStringLiteral(R"({"id":"c","name":"C","primary":-1,"secondary":1,"tertiary":1})"),
                                   QStringLiteral(
                                       R"({"id":"d","name":"D","primary":4294967296,"secondary":1,"tertiary":1})"),
                                   QStringLiteral(R"({"id":7,"name":"E","primary":1,"secondary":1,"tertiary":1})"),
                                   QStringLiteral(R"({"id":"f","name":"F","primary":1,"secondary":1})")}},
                   {"appearance.selectedThemeId", "a"}}
            << "dash"
            << "spaceGrotesk" << system << 4;
    }

    void loadsWithItsFallbacks()
    {
        QFETCH(QVariantMap, stored);
        MemoryPreferences preferences;
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            preferences.values.insert(it.key(), it.value());
        ThemeController controller(preferences, nullptr, nullptr);
        QTEST(controller.selectedTheme().id, "theme");
        QTEST(controller.selectedFont().id, "font");
        QTEST(int(controller.themeMode()), "mode");
        QTEST(int(controller.availableThemes().size()), "themes");
        QVERIFY(preferences.writes.isEmpty());
    }

    void laterCustomThemesReplaceEarlierInPlace()
    {
        MemoryPreferences preferences;
        preferences.values.insert(QStringLiteral("appearance.customThemes"),
            QStringList{customTheme("a", "First A", 0xFF102030), customTheme("b", "B", 0xFF203040),
                customTheme("a", "Second A", 0xFF304050)});
        ThemeController controller(preferences, nullptr, nullptr);
        const auto themes = controller.availableThemes();
        QCOMPARE(themes.size(), 6);
        QCOMPARE(themes.at(4).id, QStringLiteral("a"));
        QCOMPARE(themes.at(4).scheme.name, QStringLiteral("Second A"));
        QCOMPARE(themes.at(4).scheme.description, QStringLiteral("Custom user-defined palette"));
        QCOMPARE(themes.at(4).scheme.light.primary, std::optional<QRgb>(0xFF304050));
        QCOMPARE(themes.at(5).id, QStringLiteral("b"));
    }

    void changesWriteFirstThenNotify()
    {
        MemoryPreferences preferences;
        ThemeController controller(preferences, nullptr, nullptr);
        QStringList writesSeenByWatchers;
        connect(&controller, &ThemeController::changed, this, [&] { writesSeenByWatchers = preferences.writes; });
        QSignalSpy changed(&controller, &ThemeController::changed);

        // The current mode, the current font and an unknown font change nothing.
        await(controller.setThemeMode(ThemeController::ThemeMode::System));
        await(controller.selectFont(QStringLiteral("spaceGrotesk")));
        await(controller.selectFont(QStringLiteral("comicSans")));
        QCOMPARE(changed.size(), 0);
        QVERIFY(preferences.writes.isEmpty());

        await(controller.setThemeMode(ThemeController::ThemeMode::Dark));
        QCOMPARE(writesSeenByWatchers, QStringList{QStringLiteral("set appearance.themeMode=dark")});
        await(controller.selectFont(QStringLiteral("merriweather")));
        QCOMPARE(changed.size(), 2);
        QCOMPARE(preferences.writes,
            (QStringList{QStringLiteral("set appearance.themeMode=dark"),
                QStringLiteral("set appearance.selectedFontId=merriweather")}));
        QCOMPARE(controller.fontFamily(), QStringLiteral("Merriweather"));
        QVERIFY(controller.isDark());

        // A new controller over the same store comes up with the choices.
        ThemeController again(preferences, nullptr, nullptr);
        QCOMPARE(again.themeMode(), ThemeController::ThemeMode::Dark);
        QCOMPARE(again.selectedFont().id, QStringLiteral("merriweather"));
    }

    void aFailedWriteKeepsTheValueAndTellsNoOne()
    {
        MemoryPreferences preferences;
        preferences.failing = true;
        ThemeController controller(preferences, nullptr, nullptr);
        QSignalSpy changed(&controller, &ThemeController::changed);
        QVERIFY_THROWS_EXCEPTION(PreferencesError, await(controller.setThemeMode(ThemeController::ThemeMode::Light)));
        QCOMPARE(controller.themeMode(), ThemeController::ThemeMode::Light);
        QVERIFY_THROWS_EXCEPTION(PreferencesError, await(controller.selectFont(QStringLiteral("lato"))));
        QCOMPARE(controller.selectedFont().id, QStringLiteral("lato"));
        QCOMPARE(changed.size(), 0);
    }

    void systemModeFollowsTheDesktop()
    {
        MemoryPreferences preferences;
        FixedAppearance desktop;
        ThemeController controller(preferences, &desktop, nullptr);
        QSignalSpy appearance(&controller, &ThemeController::appearanceChanged);
        QVERIFY(!controller.isDark());
        desktop.dark = true;
        Q_EMIT desktop.changed();
        QCOMPARE(appearance.size(), 1);
        QVERIFY(controller.isDark());
        QCOMPARE(controller.currentTheme(), controller.darkTheme());

        // An explicit mode no longer listens to the desktop.
        await(controller.setThemeMode(ThemeController::ThemeMode::Light));
        QVERIFY(!controller.isDark());
        const qsizetype before = appearance.size();
        Q_EMIT desktop.changed();
        QCOMPARE(appearance.size(), before);
    }

    void colourFunctionsMoveLightnessOnly_data()
    {
        QTest::addColumn<QRgb>("color");
        QTest::addColumn<double>("lightened");
        QTest::addColumn<double>("darkened");
        QTest::newRow("mid grey") << QRgb(QColor::fromHslF(-1, 0, 0.5).rgba()) << 0.75 << 0.3;
        QTest::newRow("light grey") << QRgb(QColor::fromHslF(-1, 0, 0.9).rgba()) << 1.0 << 0.7;
        QTest::newRow("near black") << QRgb(QColor::fromHslF(0.6f, 0.5f, 0.1f).rgba()) << 0.35 << 0.0;
        QTest::newRow("teal") << QRgb(0xFF2A9D8F) << -1.0 << -1.0;
    }

    void colourFunctionsMoveLightnessOnly()
    {
        QFETCH(QRgb, color);
        QFETCH(double, lightened);
        QFETCH(double, darkened);
        const QColor original = QColor::fromRgba(color).toHsl();
        for (const auto &[result, expected] :
            {std::pair{lighten(original), lightened}, std::pair{darken(original), darkened}}) {
            const QColor hsl = result.toHsl();
            const double lightness = hsl.lightnessF();
            if (expected >= 0)
                QVERIFY2(std::abs(lightness - expected) < 0.01, qPrintable(QString::number(lightness)));
            QVERIFY(lightness >= 0 && lightness <= 1);
            if (hsl.lightnessF() > 0.01 && hsl.lightnessF() < 0.99 && original.hslHueF() >= 0) {
                QVERIFY(std::abs(hsl.hslHueF() - original.hslHueF()) < 0.01);
                QVERIFY(std::abs(hsl.hslSaturationF() - original.hslSaturationF()) < 0.02);
            }
            QCOMPARE(result.alpha(), original.alpha());
        }
        if (lightened < 0) {
            QCOMPARE(std::round((lighten(original).toHsl().lightnessF() - original.lightnessF()) * 100), 25.0);
            QCOMPARE(std::round((original.lightnessF() - darken(original).toHsl().lightnessF()) * 100), 20.0);
        }
    }

    void customThemeContainersFollowTheColourFunctions()
    {
        const QRgb grey = QColor::fromHslF(-1, 0, 0.5).rgba();
        const QRgb pale = QColor::fromHslF(-1, 0, 0.9).rgba();
        const AppThemeDescriptor theme
            = CustomThemeDefinition{QStringLiteral("g"), QStringLiteral("Grey"), grey, pale, grey}.toDescriptor();
        QVERIFY(std::abs(lightnessOf(*theme.scheme.light.primaryContainer) - 0.75) < 0.01);
        QVERIFY(std::abs(lightnessOf(*theme.scheme.dark.primaryContainer) - 0.3) < 0.01);
        QCOMPARE(*theme.scheme.light.secondaryContainer, QRgb(0xFFFFFFFF));
        QCOMPARE(theme.scheme.light.appBarColor, std::optional<QRgb>(grey));
        QVERIFY(!theme.scheme.light.error && !theme.scheme.light.primaryLightRef);
    }

    void customThemeJsonHasItsKeysInOrder()
    {
        const CustomThemeDefinition definition{
            QStringLiteral("ocean"), QStringLiteral("Océan"), 0xFF1060A0, 0x80FF0000, 0};
        QCOMPARE(QString::fromStdString(definition.toJson().dump()),
            QStringLiteral(
                R"({"id":"ocean","name":"Océan","primary":4279263392,"secondary":2164195328,"tertiary":0})"));
        QCOMPARE(CustomThemeDefinition::fromJson(nlohmann::json::parse(definition.toJson().dump())), definition);
    }

    void builtInThemesKeepTheirColoursAndReadableOnColours()
    {
        QCOMPARE(builtInThemes().size(), 4);
        int sets = 0;
        for (const AppThemeDescriptor &theme : builtInThemes()) {
            for (const bool dark : {false, true}) {
                const ThemeColorSet &colors = dark ? theme.scheme.dark : theme.scheme.light;
                const ColorScheme scheme = ColorScheme::generate(colors, dark);
                const QString where = theme.id + (dark ? QStringLiteral(" dark") : QStringLiteral(" light"));
                QCOMPARE(scheme.isDark, dark);
                QCOMPARE(scheme.primary.rgba(), *colors.primary);
                QCOMPARE(scheme.primaryContainer.rgba(), *colors.primaryContainer);
                QCOMPARE(scheme.secondary.rgba(), *colors.secondary);
                QCOMPARE(scheme.tertiaryContainer.rgba(), *colors.tertiaryContainer);
                QCOMPARE(scheme.error.rgba(), *colors.error);
                QVERIFY(!colors.errorContainer);
                QCOMPARE(scheme.errorContainer, scheme.error);
                // Surfaces follow the brightness.
                QVERIFY2(dark == (scheme.surface.lightnessF() < 0.5), qPrintable(where));
                for (const auto &pair : scheme.readablePairs()) {
                    const double contrast = contrastRatio(pair.background, pair.foreground);
                    QVERIFY2(contrast >= 4.5,
                        qPrintable(QStringLiteral("%1 %2: %3 on %4 is %5:1")
                                       .arg(where, QString::fromLatin1(pair.name), pair.foreground.name(),
                                           pair.background.name())
                                       .arg(contrast, 0, 'f', 2)));
                }
                ++sets;
            }
        }
        QCOMPARE(sets, 8);
    }

    void absentColoursAreFilledIn()
    {
        ThemeColorSet only;
        only.primary = 0xFF808080;
        const ColorScheme light = ColorScheme::generate(only, false);
        const ColorScheme dark = ColorScheme::generate(only, true);
        QCOMPARE(light.error, QColor(0xFFB00020));
        QCOMPARE(dark.error, QColor(0xFFCF6679));
        QCOMPARE(light.primaryContainer, light.primary);
        QCOMPARE(light.errorContainer, light.error);
        for (const auto &scheme : {light, dark}) {
            for (const auto &pair : scheme.readablePairs())
                QVERIFY2(contrastRatio(pair.background, pair.foreground) >= 4.5, pair.name);
        }
        // The fixed accents are the same in both brightnesses.
        QCOMPARE(light.primaryFixed, dark.primaryFixed);
        QCOMPARE(light.onPrimaryFixed, dark.onPrimaryFixed);
    }

    void theToolkitTakesThePaletteAndFont()
    {
        registerBundledFonts();
        for (const FontOption &font : fontOptions())
            QVERIFY2(QFontDatabase::families().contains(font.family()), qPrintable(font.family()));

        MemoryPreferences preferences;
        ThemeController controller(preferences, nullptr, nullptr);
        ToolkitTheme toolkit(&controller);
        QCOMPARE(QGuiApplication::palette().color(QPalette::Window), controller.lightTheme().surface);
        QCOMPARE(QGuiApplication::palette().color(QPalette::Highlight), controller.lightTheme().primary);
        QCOMPARE(QGuiApplication::font().family(), QStringLiteral("Space Grotesk"));

        await(controller.setThemeMode(ThemeController::ThemeMode::Dark));
        await(controller.selectFont(QStringLiteral("manrope")));
        QCOMPARE(QGuiApplication::font().family(), QStringLiteral("Manrope"));
        // The colours blend over the transition and end on the dark scheme.
        QVERIFY(waitUntil(
            [&] { return QGuiApplication::palette().color(QPalette::Window) == controller.darkTheme().surface; }));
        QCOMPARE(QGuiApplication::palette().color(QPalette::WindowText), controller.darkTheme().onSurface);
    }

    void thePortalTellsTheDesktopsPreference()
    {
        PrivateBus bus;
        const QString address = bus.address();
        QVERIFY2(!address.isEmpty(), "no D-Bus daemon started");

        {
            // No portal on the bus: light, and it stays so once the bus has said so.
            QDBusConnection client = QDBusConnection::connectToBus(address, QStringLiteral("client-empty"));
            QVERIFY(client.isConnected());
            host::PortalSystemAppearance appearance(client);
            QSignalSpy changed(&appearance, &SystemAppearance::changed);
            QVERIFY(!appearance.prefersDark());
            // A second call on the same connection is answered after the first.
            QDBusMessage ping = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"),
                QStringLiteral("GetId"));
            QCOMPARE(client.call(ping).type(), QDBusMessage::ReplyMessage);
            QCoreApplication::processEvents();
            QVERIFY(!appearance.prefersDark());
            QCOMPARE(changed.size(), 0);
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("client-empty"));

        QDBusConnection service = QDBusConnection::connectToBus(address, QStringLiteral("portal"));
        // The portal answers on a thread of its own; the client's question
        // does not wait for it, and the answer arrives as a change.
        QThread portalThread;
        FakePortal portal;
        portal.colorScheme = 1;
        portal.moveToThread(&portalThread);
        portalThread.start();
        auto stopThread = qScopeGuard([&] {
            portalThread.quit();
            portalThread.wait();
        });
        QVERIFY(service.registerObject(
            QStringLiteral("/org/freedesktop/portal/desktop"), &portal, QDBusConnection::ExportAllContents));
        QVERIFY(service.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));

        QDBusConnection client = QDBusConnection::connectToBus(address, QStringLiteral("client"));
        host::PortalSystemAppearance appearance(client);
        QSignalSpy answered(&appearance, &SystemAppearance::changed);
        QVERIFY(answered.wait(5000));
        QVERIFY(appearance.prefersDark());

        QSignalSpy changed(&appearance, &SystemAppearance::changed);
        auto emitScheme = [&](const QString &nameSpace, uint scheme) {
            QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"));
            signal << nameSpace << QStringLiteral("color-scheme") << QVariant::fromValue(QDBusVariant(scheme));
            QVERIFY(service.send(signal));
        };
        emitScheme(QStringLiteral("org.freedesktop.appearance"), 2);
        QVERIFY(changed.wait(5000));
        QVERIFY(!appearance.prefersDark());
        // Another namespace's setting of the same name is not the desktop's scheme.
        emitScheme(QStringLiteral("org.example.other"), 1);
        emitScheme(QStringLiteral("org.freedesktop.appearance"), 1);
        QVERIFY(changed.wait(5000));
        QCOMPARE(changed.size(), 2);
        QVERIFY(appearance.prefersDark());

        QDBusConnection::disconnectFromBus(QStringLiteral("client"));
        service.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
        QDBusConnection::disconnectFromBus(QStringLiteral("portal"));
    }
};

QTEST_MAIN(TestTheme)
#include "tst_theme.moc"
