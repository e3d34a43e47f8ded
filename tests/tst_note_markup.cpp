// SPDX-License-Identifier: GPL-3.0-or-later
// How a note's Markdown is drawn, heard and ticked: the source stays as
// typed, HTML stays text, no picture is read from a link.
#include "features/notes/model/note_markup.h"

#include <QTest>

using namespace quillery;

class TestNoteMarkup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // What the bubble draws (pieces of its rich text, and what it must not
    // hold) and what a screen reader hears.
    void drawnAndHeard_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("drawn");
        QTest::addColumn<QStringList>("never");
        QTest::addColumn<QString>("heard");
        const QStringList none;
        QTest::newRow("plain words stay plain")
            << "call the plumber\nat nine" << QStringList{} << none << "call the plumber\nat nine";
        QTest::newRow("emphasis and strong")
            << "Buy **milk** and _eggs_, *now*" << QStringList{"<b>milk</b>", "<i>eggs</i>", "<i>now</i>"} << none
            << "Buy milk and eggs, now";
        QTest::newRow("a typed line break stays")
            << "**milk**\neggs" << QStringList{"<b>milk</b><br/>eggs"} << none << "milk\neggs";
        QTest::newRow("strikethrough and code")
            << "~~gone~~ and `x < y`" << QStringList{"<s>gone</s>", "<code>x &lt; y</code>"} << none
            << "gone and x < y";
        QTest::newRow("checklist") << "- [ ] bread\n- [x] eggs"
                                   << QStringList{"href=\"task:0\"", "☐", "href=\"task:1\"", "☑", "bread", "eggs"}
                                   << none << "Not done: bread\nDone: eggs";
        QTest::newRow("numbered list") << "1. one\n2. two" << QStringList{"1.&nbsp;one", "2.&nbsp;two"} << none
                                       << "1. one\n2. two";
        QTest::newRow("bullets") << "- one\n- two" << QStringList{"•&nbsp;one", "•&nbsp;two"} << none << "one\ntwo";
        QTest::newRow("heading, modest") << "# Trip\nLisbon" << QStringList{"font-size:1.25em", ">Trip<", "Lisbon"}
                                         << none << "Trip\nLisbon";
        QTest::newRow("quote") << "> to be or not" << QStringList{"margin-left:14px", "to be or not"} << none
                               << "to be or not";
        QTest::newRow("code block wraps its long lines")
            << "```\nint main() { return 0; }\n```" << QStringList{"font-family:monospace", "white-space:pre-wrap"}
            << none << "int main() { return 0; }";
        QTest::newRow("a link, and a bare address")
            << "[the docs](https://example.org/docs) or https://example.com"
            << QStringList{"<a href=\"https://example.org/docs\">the docs</a>", "<a href=\"https://example.com\">"}
            << none << "the docs or https://example.com";
        QTest::newRow("HTML is shown as text")
            << "<b>html</b> <img src=x onerror=alert(1)>" << QStringList{} << QStringList{"<b>html</b>", "<img"}
            << "<b>html</b> <img src=x onerror=alert(1)>";
        QTest::newRow("HTML beside formatting is escaped")
            << "**bold** <i>not</i>" << QStringList{"<b>bold</b>", "&lt;i&gt;not&lt;/i&gt;"}
            << QStringList{"<i>not</i>"} << "bold <i>not</i>";
        QTest::newRow("a picture is never read, only linked")
            << "![cat](https://example.org/cat.png)" << QStringList{"<a href=\"https://example.org/cat.png\">"}
            << QStringList{"<img"} << "https://example.org/cat.png";
        QTest::newRow("a script link is no link")
            << "**x** [site](javascript:alert(1))" << QStringList{"site"} << QStringList{"javascript"} << "x site";
    }

    void drawnAndHeard()
    {
        QFETCH(QString, source);
        QFETCH(QStringList, drawn);
        QFETCH(QStringList, never);
        QFETCH(QString, heard);
        const QString rich = NoteMarkup::richText(source);
        // Plain text draws as plain text: no rich text at all.
        QCOMPARE(rich.isEmpty(), drawn.isEmpty());
        for (const QString &piece : drawn)
            QVERIFY2(rich.contains(piece), qPrintable(piece + QStringLiteral(" not in ") + rich));
        for (const QString &piece : never)
            QVERIFY2(!rich.contains(piece), qPrintable(piece + QStringLiteral(" in ") + rich));
        QCOMPARE(NoteMarkup::plainText(source), heard);
    }

    // Ticking rewrites exactly the one line, whatever the list's marks;
    // boxes inside code are not items.
    void tickingRewritesOneLine_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("task");
        QTest::addColumn<QString>("ticked"); // empty: no such item
        const QString list = QStringLiteral("Shopping\n- [ ] bread\n  * [x] rye\n3. [ ] eggs\n> - [ ] quoted");
        QTest::newRow("first") << list << 0 << "Shopping\n- [x] bread\n  * [x] rye\n3. [ ] eggs\n> - [ ] quoted";
        QTest::newRow("nested, unticked")
            << list << 1 << "Shopping\n- [ ] bread\n  * [ ] rye\n3. [ ] eggs\n> - [ ] quoted";
        QTest::newRow("numbered") << list << 2 << "Shopping\n- [ ] bread\n  * [x] rye\n3. [x] eggs\n> - [ ] quoted";
        QTest::newRow("in a quote") << list << 3 << "Shopping\n- [ ] bread\n  * [x] rye\n3. [ ] eggs\n> - [x] quoted";
        QTest::newRow("past the last") << list << 4 << QString();
        QTest::newRow("a box in code is no item")
            << "```\n- [ ] not an item\n```\n- [ ] item" << 0 << "```\n- [ ] not an item\n```\n- [x] item";
        QTest::newRow("CRLF kept") << "- [ ] a\r\n- [ ] b\r\n" << 1 << "- [ ] a\r\n- [x] b\r\n";
    }

    void tickingRewritesOneLine()
    {
        QFETCH(QString, source);
        QFETCH(int, task);
        QFETCH(QString, ticked);
        const std::optional<QString> result = NoteMarkup::toggledTask(source, task);
        if (ticked.isEmpty()) {
            QVERIFY(!result);
            return;
        }
        QVERIFY(result);
        QCOMPARE(*result, ticked);
        // The drawn boxes and the ticked lines count alike.
        QVERIFY(NoteMarkup::richText(source).contains(QStringLiteral("task:%1").arg(task)));
    }
};

QTEST_MAIN(TestNoteMarkup)
#include "tst_note_markup.moc"
