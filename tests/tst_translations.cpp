// SPDX-License-Identifier: GPL-3.0-or-later
// The window in the desktop's language: the language chosen from the
// desktop's list, the German texts, dates, times and plural forms, the real
// window walked in German with no English left, and the window mirrored for a
// language written from right to left. The window tests need the desktop's
// language in the environment before the process starts, so CTest runs each
// in a process of its own with LANGUAGE set.
#include "app/app_view.h"
#include "app/translations.h"
#include "features/imports/foreign_importer.h"
#include "features/notes/model/timestamp_formatter.h"
#include "features/notes/notes_page_state.h"
#include "runner/main_window.h"
#include "runner/services/qt_preferences.h"
#include "tests/support/sqlite_fixture.h"
#include "tests/support/test_support.h"
#include "tests/support/ui_support.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QXmlStreamReader>

#include <functional>
#include <set>

using namespace quillery;
using namespace quillery::test;

namespace {

// The English texts the German translation gives other words for: none of
// them may be left on a German screen. Texts with placeholders are matched
// by their fixed words.
struct EnglishTexts {
    std::set<QString> whole;
    QList<QRegularExpression> patterns;
};

EnglishTexts englishTextsTranslatedInGerman()
{
    QFile file(QStringLiteral(QUILLERY_SOURCE_DIR "/translations/quillery_de.ts"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("The German translation cannot be read");
    EnglishTexts texts;
    QXmlStreamReader xml(&file);
    QString source;
    while (!xml.atEnd()) {
        if (!xml.readNextStartElement())
            continue;
        if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            const QString german = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (german == source || source.trimmed().size() < 2 || source == QLatin1String("QT_LAYOUT_DIRECTION"))
                continue;
            static const QRegularExpression placeholder(QStringLiteral("%L?n|%\\d+"));
            if (!source.contains(placeholder)) {
                texts.whole.insert(source.trimmed());
                continue;
            }
            QStringList parts;
            for (const QString &part : source.split(placeholder))
                parts.append(QRegularExpression::escape(part));
            const QString pattern = parts.join(QStringLiteral(".+"));
            // A pattern of placeholders and a few letters ("%1 of %2") would
            // also match German texts.
            if (QString(source).remove(placeholder).simplified().size() >= 8)
                texts.patterns.append(QRegularExpression(QLatin1Char('^') + pattern + QLatin1Char('$')));
        }
    }
    return texts;
}

// Everything a screen reader reads in the window that is still English.
QStringList englishLeftIn(QWindow *window, const EnglishTexts &english)
{
    QStringList found;
    for (const AccessibleNode &node : accessibleTree(window)) {
        for (const QString &text : {node.name, node.description}) {
            const QString trimmed = text.trimmed();
            if (trimmed.isEmpty())
                continue;
            bool isEnglish = english.whole.count(trimmed) > 0;
            for (const QRegularExpression &pattern : english.patterns)
                isEnglish = isEnglish || pattern.match(trimmed).hasMatch();
            if (isEnglish)
                found.append(trimmed);
        }
    }
    return found;
}

NotesPageState *notesPageStateIn(QQuickItem *item)
{
    if (auto *found = item->property("pageState").value<NotesPageState *>())
        return found;
    for (QQuickItem *child : item->childItems())
        if (NotesPageState *found = notesPageStateIn(child))
            return found;
    return nullptr;
}

QRectF sceneRectOf(QObject *object)
{
    auto *item = qobject_cast<QQuickItem *>(object);
    return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
}

QQuickItem *descendantNamed(QQuickItem *item, const QString &objectName)
{
    for (QQuickItem *child : item->childItems()) {
        if (child->objectName() == objectName)
            return child;
        if (QQuickItem *found = descendantNamed(child, objectName))
            return found;
    }
    return nullptr;
}

// Typed key by key, for letters no key code names (Arabic ones).
void typeAnyText(QWindow *window, const QString &text)
{
    for (const QChar letter : text) {
        QTest::sendKeyEvent(QTest::Press, window, Qt::Key_unknown, QString(letter), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, window, Qt::Key_unknown, QString(letter), Qt::NoModifier);
    }
}

} // namespace

class TestTranslations : public QObject {
    Q_OBJECT

private:
    // The real window, as the program starts it, over a fresh profile.
    struct RunningWindow {
        host::MainWindow window;
        NotesPageState *state = nullptr;
    };
    bool start(RunningWindow &running)
    {
        running.window.setUp();
        QSignalSpy started(running.window.view(), &AppView::started);
        if (!started.wait(10000) || !QTest::qWaitForWindowExposed(&running.window))
            return false;
        return true;
    }
    bool waitForNotes(RunningWindow &running)
    {
        return waitUntil(
            [&] {
                running.state = notesPageStateIn(running.window.contentItem());
                return running.state && running.state->loaded();
            },
            10000);
    }
    // A profile past the first-start slides, on its notes page.
    bool startOnNotes(RunningWindow &running)
    {
        host::QtPreferences().setBool(QStringLiteral("experience.onboarding.completed"), true);
        return start(running) && waitForNotes(running);
    }
    static void settle() { QTest::qWait(450); } // pages fade, cards grow in

private Q_SLOTS:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Quillery"));
        QAccessible::setActive(true);
    }

    void cleanup() { installTranslations({QStringLiteral("C")}); }

    void theLanguageFollowsTheDesktop_data()
    {
        QTest::addColumn<QStringList>("desktop");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("timeline");

        QTest::newRow("no language set") << QStringList{QStringLiteral("C")} << "en_US"
                                         << "Timeline";
        QTest::newRow("German") << QStringList{QStringLiteral("de-DE"), QStringLiteral("de")} << "de_DE"
                                << "Zeitleiste";
        QTest::newRow("Austrian German, from the German file") << QStringList{QStringLiteral("de-AT")} << "de_AT"
                                                               << "Zeitleiste";
        QTest::newRow("English first, German second")
            << QStringList{QStringLiteral("en-GB"), QStringLiteral("de")} << "en_US"
            << "Timeline";
        QTest::newRow("a language with no translation, then German")
            << QStringList{QStringLiteral("fr-FR"), QStringLiteral("de")} << "de"
            << "Zeitleiste";
        QTest::newRow("only languages with no translation")
            << QStringList{QStringLiteral("fr-FR"), QStringLiteral("ja")} << "en_US"
            << "Timeline";
    }
    void theLanguageFollowsTheDesktop()
    {
        QFETCH(QStringList, desktop);
        QFETCH(QString, chosen);
        QFETCH(QString, timeline);
        const QLocale locale = installTranslations(desktop);
        QCOMPARE(locale.name(), QLocale(chosen).name());
        QCOMPARE(QLocale().name(), locale.name());
        QCOMPARE(QCoreApplication::translate("Notes", "Timeline"), timeline);
        // Qt's own texts come in the same language, where the system has them.
        if (timeline == QLatin1String("Zeitleiste")
            && QFile::exists(QStringLiteral("/usr/share/qt6/translations/qtbase_de.qm")))
            QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    }

    // Numbers of things, dates and times in the forms of German, and English
    // exactly as it always read once English is back.
    void germanFormsAndPlurals()
    {
        const QDate day(2026, 3, 14);
        const auto at = [](QDate date, int hour, int minute) { return QDateTime(date, QTime(hour, minute)); };

        installTranslations({QStringLiteral("de")});
        QCOMPARE(formatTimestamp(at(day, 7, 3), at(day, 9, 0)), QStringLiteral("07:03"));
        QCOMPARE(formatTimestamp(at(day, 7, 3), at(day.addDays(1), 8, 3)), QStringLiteral("Gestern 07:03"));
        QCOMPARE(formatTimestamp(at(day, 21, 40), at(day.addDays(5), 8, 0)), QStringLiteral("14.03.26 21:40"));
        const auto imported = [](int stacks, int notes) {
            return QCoreApplication::translate(
                "Settings", "Successfully imported %1 stacks and %n notes.", nullptr, notes)
                .arg(stacks);
        };
        QCOMPARE(imported(2, 1), QStringLiteral("2 Stapel und 1 Notiz erfolgreich importiert."));
        QCOMPARE(imported(0, 1200), QStringLiteral("0 Stapel und 1200 Notizen erfolgreich importiert."));
        ForeignImportResult result;
        result.notes = 1;
        result.stacks = 3;
        result.duplicates = 2;
        result.skipped = 1;
        result.skippedText = QStringLiteral("x");
        QCOMPARE(result.summary(),
            QStringLiteral("1 Notiz importiert in 3 neue Stapel; 2 Notizen waren bereits in Quillery; "
                           "1 Element übersprungen, die Quillery nicht aufbewahrt: x."));
        result.notes = 12345;
        QVERIFY2(
            result.summary().startsWith(QStringLiteral("12.345 Notizen importiert")), qPrintable(result.summary()));

        installTranslations({QStringLiteral("en-US")});
        QCOMPARE(formatTimestamp(at(day, 7, 3), at(day, 9, 0)), QStringLiteral("7:03 AM"));
        QCOMPARE(formatTimestamp(at(day, 7, 3), at(day.addDays(1), 8, 3)), QStringLiteral("Yesterday 7:03"));
        QCOMPARE(imported(2, 1), QStringLiteral("Successfully imported 2 stacks and 1 notes."));
        result.notes = 1;
        QCOMPARE(result.summary(),
            QStringLiteral("Imported 1 note into 3 new stacks; 2 notes were already in Quillery; "
                           "skipped 1 item Quillery does not keep: x."));
    }

    // Started with LANGUAGE=de, as a new user on a German desktop: the slides,
    // the notes page, a dialog, a notice and every section of the settings are
    // German, and nothing a screen reader reads there is left in English.
    void theWindowSpeaksGerman()
    {
        QVERIFY2(QLocale::system().uiLanguages().value(0).startsWith(QLatin1String("de")),
            "CTest runs this with LANGUAGE=de");
        const EnglishTexts english = englishTextsTranslatedInGerman();
        QVERIFY(english.whole.count(QStringLiteral("Timeline")) > 0);
        IsolatedHome home;
        RunningWindow running;
        QWindow *window = &running.window;
        QVERIFY(start(running));
        auto reachable = [&](QAccessible::Role role, const QString &name) {
            return !accessibleNodes(window, role, name).isEmpty();
        };
        auto checkGerman = [&](const char *where) {
            settle();
            const QStringList left = englishLeftIn(window, english);
            if (!left.isEmpty())
                qWarning() << where << "still in English:" << left;
            return left.isEmpty() && allHeard(&running.window, where);
        };

        // The first start's slides.
        QVERIFY(waitUntil([&] { return reachable(QAccessible::Button, QStringLiteral("Weiter")); }, 10000));
        QVERIFY(reachable(QAccessible::StaticText, QStringLiteral("Gedanken sofort festhalten"))
            || reachable(QAccessible::Heading, QStringLiteral("Gedanken sofort festhalten")));
        QVERIFY(checkGerman("slides"));
        QVERIFY(clickNamed(&running.window, QStringLiteral("Weiter")));
        QVERIFY(clickNamed(&running.window, QStringLiteral("Weiter")));
        QVERIFY(clickNamed(&running.window, QStringLiteral("Los geht’s")));

        // The notes page, with the starter stack and note in German.
        QVERIFY(waitForNotes(running));
        QVERIFY(waitUntil([&] { return reachable(QAccessible::Button, QStringLiteral("Schnelle Ideen")); }, 10000));
        QVERIFY(reachable(QAccessible::Button, QStringLiteral("Zeitleiste")));
        QVERIFY(reachable(QAccessible::EditableText, QStringLiteral("Notiz")));
        QList<AccessibleNode> welcome;
        QVERIFY(waitUntil([&] {
            welcome.clear();
            for (const AccessibleNode &node : accessibleTree(window))
                if (node.role == QAccessible::ListItem
                    && node.name.startsWith(QStringLiteral("Willkommen bei Quillery!")))
                    welcome.append(node);
            return welcome.size() == 1;
        }));
        // The bubble's time in German's own short form.
        QVERIFY2(
            QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d")).match(welcome.constFirst().description).hasMatch(),
            qPrintable(welcome.constFirst().description));
        QVERIFY(checkGerman("timeline"));

        // The thread of the welcome note, answered.
        const qint64 welcomeId = [&] {
            RawDatabase raw(QDir(home.dataHome()).filePath(QStringLiteral("Quillery/quillery.sqlite")));
            return raw.scalar(QStringLiteral("SELECT id FROM notes ORDER BY id LIMIT 1;")).toLongLong();
        }();
        QVERIFY(welcomeId > 0);
        running.state->viewThread(welcomeId);
        QVERIFY(waitUntil([&] { return reachable(QAccessible::Heading, QStringLiteral("Thread")); }));
        QVERIFY(waitUntil([&] { return reachable(QAccessible::StaticText, QStringLiteral("Noch keine Antworten")); }));
        QVERIFY(checkGerman("empty thread"));
        typeText(window, QStringLiteral("Gern"));
        QTest::keyClick(window, Qt::Key_Return);
        QVERIFY(waitUntil([&] { return reachable(QAccessible::StaticText, QStringLiteral("1 Antwort")); }));
        QVERIFY(checkGerman("thread"));
        QVERIFY(clickNamed(&running.window, QStringLiteral("Zurück")));
        QVERIFY(waitUntil([&] { return reachable(QAccessible::Button, QStringLiteral("Einstellungen")); }));

        // The search, with a note and a reply among its hits.
        running.state->openSearch();
        QVERIFY(waitUntil([&] {
            return reachable(QAccessible::EditableText, QStringLiteral("Stapel, Notizen und Antworten durchsuchen"));
        }));
        QVERIFY(checkGerman("search"));
        typeText(window, QStringLiteral("e"));
        QVERIFY(waitUntil([&] { return reachable(QAccessible::List, QStringLiteral("Suchergebnisse")); }));
        QVERIFY(checkGerman("search results"));
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(waitUntil([&] { return reachable(QAccessible::Button, QStringLiteral("Einstellungen")); }));

        // The notes page's other dialogs, one at a time.
        const QList<std::pair<QString, std::function<void()>>> dialogs{
            {QStringLiteral("Notiz verschieben nach"), [&] { running.state->moveNote(welcomeId); }},
            {QStringLiteral("Notiz bearbeiten"), [&] { running.state->editNote(welcomeId); }},
            {QStringLiteral("Notiz löschen"), [&] { running.state->deleteNote(welcomeId); }},
            {QStringLiteral("Einführung wiederholen"), [&] { running.state->showOnboardingReplay(); }},
        };
        for (const auto &dialog : dialogs) {
            const QString &title = dialog.first;
            QVERIFY(waitUntil([&] { return !running.state->isBusy(); }));
            dialog.second();
            QVERIFY2(waitUntil([&] {
                return reachable(QAccessible::Heading, title) || reachable(QAccessible::Dialog, title);
            }),
                qPrintable(title));
            QVERIFY2(checkGerman(qPrintable(title)), qPrintable(title));
            QTest::keyClick(window, Qt::Key_Escape);
            QVERIFY(waitUntil([&] { return reachable(QAccessible::Button, QStringLiteral("Einstellungen")); }));
        }
        QVERIFY(clickNamed(&running.window, QStringLiteral("Anhang hinzufügen")));
        QVERIFY(waitUntil([&] { return reachable(QAccessible::Button, QStringLiteral("Fotomediathek")); }));
        QVERIFY(checkGerman("attachment sheet"));
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(waitUntil([&] { return reachable(QAccessible::Button, QStringLiteral("Einstellungen")); }));

        // A dialog, typed into as a person does.
        QVERIFY(clickNamed(&running.window, QStringLiteral("Neuer Stapel")));
        QVERIFY(waitUntil([&] { return reachable(QAccessible::Button, QStringLiteral("Erstellen")); }));
        QVERIFY(reachable(QAccessible::Button, QStringLiteral("Abbrechen")));
        QVERIFY(checkGerman("new stack dialog"));
        typeText(window, QStringLiteral("Garten"));
        QTest::keyClick(window, Qt::Key_Return);
        QVERIFY(waitUntil([&] { return reachable(QAccessible::Button, QStringLiteral("Garten")); }));

        // A notice, after a confirmation.
        qint64 garden = 0;
        {
            RawDatabase raw(QDir(home.dataHome()).filePath(QStringLiteral("Quillery/quillery.sqlite")));
            garden = raw.scalar(QStringLiteral("SELECT id FROM stacks WHERE name = 'Garten';")).toLongLong();
        }
        QVERIFY(garden > 0);
        QVERIFY(waitUntil([&] { return !running.state->isBusy(); }));
        running.state->confirmDeleteStack(garden);
        QVERIFY(waitUntil([&] { return reachable(QAccessible::Button, QStringLiteral("Löschen")); }));
        QVERIFY(checkGerman("delete stack dialog"));
        QVERIFY(clickNamed(&running.window, QStringLiteral("Löschen")));
        const QString deleted = QStringLiteral("Stapel gelöscht. Die Notizen sind jetzt in der Zeitleiste.");
        QVERIFY(waitUntil([&] { return reachable(QAccessible::AlertMessage, deleted); }));
        QCOMPARE(accessibleNodes(window, QAccessible::AlertMessage, deleted).constFirst().description,
            QStringLiteral("Erledigt"));
        QVERIFY(checkGerman("toast"));

        // Every section of the settings.
        QVERIFY(clickNamed(&running.window, QStringLiteral("Einstellungen")));
        QVERIFY(waitUntil([&] { return reachable(QAccessible::Heading, QStringLiteral("Einstellungen")); }));
        for (const QString &section :
            {QStringLiteral("Darstellung"), QStringLiteral("Import & Export"), QStringLiteral("Über")}) {
            QVERIFY2(clickNamed(&running.window, section), qPrintable(section));
            QVERIFY2(checkGerman(qPrintable(section)), qPrintable(section));
        }
    }

    // Started with LANGUAGE=ar: the whole window mirrors. The sidebar and the
    // window buttons are on the right, bubbles keep to the right, icons that
    // point turn; a note's text still runs the way it is written.
    void theWindowIsMirroredRightToLeft()
    {
        QVERIFY2(QLocale::system().uiLanguages().value(0).startsWith(QLatin1String("ar")),
            "CTest runs this with LANGUAGE=ar");
        IsolatedHome home;
        RunningWindow running;
        QWindow *window = &running.window;
        QVERIFY(startOnNotes(running));
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);

        const QString timeline = QCoreApplication::translate("Notes", "Timeline");
        QCOMPARE(timeline, QStringLiteral("الخط الزمني"));
        QList<AccessibleNode> rows;
        QVERIFY(waitUntil([&] {
            rows = accessibleNodes(window, QAccessible::Button, timeline);
            return !rows.isEmpty();
        }));
        const qreal middle = window->width() / 2.0;
        QRectF sidebarRow;
        for (const AccessibleNode &row : rows)
            sidebarRow = sceneRectOf(row.object).width() > sidebarRow.width() ? sceneRectOf(row.object) : sidebarRow;
        QVERIFY2(sidebarRow.left() > middle, "the sidebar is on the right");
        const QList<AccessibleNode> composer
            = accessibleNodes(window, QAccessible::EditableText, QStringLiteral("Note"));
        QCOMPARE(composer.size(), 1);
        QVERIFY(sceneRectOf(composer.constFirst().object).right() < sidebarRow.left());
        const QList<AccessibleNode> close = accessibleNodes(window, QAccessible::Button, QStringLiteral("Close"));
        QVERIFY(!close.isEmpty());
        QVERIFY2(sceneRectOf(close.constFirst().object).left() > middle, "the window buttons are on the right");
        const QList<AccessibleNode> toggle
            = accessibleNodes(window, QAccessible::Button, QStringLiteral("Hide sidebar"));
        QCOMPARE(toggle.size(), 1);
        QQuickItem *toggleItem = qobject_cast<QQuickItem *>(toggle.constFirst().object);
        QVERIFY(toggleItem);
        QCOMPARE(toggleItem->property("iconName").toString(), QStringLiteral("panel-left"));
        QQmlExpression drawnIcon(qmlContext(toggleItem), toggleItem, QStringLiteral("icon.source.toString()"));
        const QString drawn = drawnIcon.evaluate().toString();
        QVERIFY2(drawn.endsWith(QLatin1String("panel-right.svg")), qPrintable(drawn));

        // A note written from right to left and the English welcome note.
        clickItem(qobject_cast<QQuickItem *>(composer.constFirst().object));
        typeAnyText(window, QStringLiteral("مرحبا بالعالم hello"));
        QTest::keyClick(window, Qt::Key_Return);
        QList<AccessibleNode> arabic;
        QVERIFY(waitUntil([&] {
            arabic = accessibleNodes(window, QAccessible::ListItem, QStringLiteral("مرحبا بالعالم hello"));
            return arabic.size() == 1;
        }));
        settle();
        QQuickItem *welcome = nullptr;
        for (const AccessibleNode &node : accessibleTree(window))
            if (node.role == QAccessible::ListItem && node.name.startsWith(QStringLiteral("Welcome to Quillery!")))
                welcome = qobject_cast<QQuickItem *>(node.object);
        QVERIFY(welcome);
        for (QQuickItem *bubble : {qobject_cast<QQuickItem *>(arabic.constFirst().object), welcome}) {
            QQuickItem *box = descendantNamed(bubble, QStringLiteral("noteBox"));
            QVERIFY(box);
            const QRectF row = sceneRectOf(bubble);
            const QRectF shown = sceneRectOf(box);
            QVERIFY2(row.right() - shown.right() < shown.left() - row.left(), "the bubble keeps to the right");
        }
        const auto alignmentOf = [&](QQuickItem *bubble) {
            QQuickItem *text = descendantNamed(bubble, QStringLiteral("noteText"));
            return text ? text->property("effectiveHorizontalAlignment").toInt() : -1;
        };
        QCOMPARE(alignmentOf(qobject_cast<QQuickItem *>(arabic.constFirst().object)), int(Qt::AlignRight));
        QCOMPARE(alignmentOf(welcome), int(Qt::AlignLeft));
    }

    // In English (CTest sets LANGUAGE=en_US) the window is as it always was:
    // its texts and its layout from left to right.
    void englishIsUnchanged()
    {
        IsolatedHome home;
        RunningWindow running;
        QWindow *window = &running.window;
        QVERIFY(startOnNotes(running));
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
        QList<AccessibleNode> rows;
        QVERIFY(waitUntil([&] {
            rows = accessibleNodes(window, QAccessible::Button, QStringLiteral("Quick ideas"));
            return rows.size() == 1;
        }));
        QVERIFY(sceneRectOf(rows.constFirst().object).right() < window->width() / 2.0);
        QCOMPARE(accessibleNodes(window, QAccessible::EditableText, QStringLiteral("Note")).size(), 1);
        QVERIFY(!accessibleNodes(window, QAccessible::Heading, QStringLiteral("STACKS")).isEmpty());
    }
};

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
