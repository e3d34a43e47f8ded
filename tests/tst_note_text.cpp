// SPDX-License-Identifier: GPL-3.0-or-later
// Text rules of the note bubbles: the time under a bubble and the first link.
#include "features/notes/link_preview/link_preview_parser.h"
#include "features/notes/model/timestamp_formatter.h"

#include <QTest>

using namespace quillery;

class TestNoteText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void timestamps_data()
    {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("text");
        const QDate day(2024, 3, 12);
        auto at = [](QDate date, int h, int m) { return QDateTime(date, QTime(h, m), Qt::LocalTime); };
        QTest::newRow("just after midnight") << at(day, 0, 5) << at(day, 9, 0) << "12:05 AM";
        QTest::newRow("morning") << at(day, 9, 7) << at(day, 10, 0) << "9:07 AM";
        QTest::newRow("half past noon") << at(day, 12, 30) << at(day, 13, 0) << "12:30 PM";
        QTest::newRow("last minute") << at(day, 23, 59) << at(day, 23, 59) << "11:59 PM";
        // Elapsed periods, not calendar days.
        QTest::newRow("last night, seen this morning") << at(day, 23, 0) << at(day.addDays(1), 8, 0) << "11:00 PM";
        QTest::newRow("25 hours ago") << at(day, 7, 3) << at(day.addDays(1), 8, 3) << "Yesterday 7:03";
        QTest::newRow("30 hours ago, two dates back")
            << at(day, 21, 40) << at(day.addDays(2), 3, 40) << "Yesterday 21:40";
        QTest::newRow("a week later") << at(QDate(2024, 3, 5), 14, 7) << at(QDate(2024, 3, 12), 14, 7)
                                      << "5/3/2024 14:07";
        QTest::newRow("slightly in the future") << at(day, 10, 30) << at(day, 10, 0) << "10:30 AM";
        QTest::newRow("more than a day ahead") << at(day.addDays(2), 9, 5) << at(day, 9, 0) << "14/3/2024 9:05";
    }

    void timestamps()
    {
        QFETCH(QDateTime, time);
        QFETCH(QDateTime, now);
        QFETCH(QString, text);
        QCOMPARE(formatTimestamp(time, now), text);
    }

    void firstLink_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("link"); // empty: none
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("no link") << "groceries and a call"
                                 << "";
        QTest::newRow("www with full stop") << "see www.example.com."
                                            << "https://www.example.com";
        QTest::newRow("case kept") << "HTTPS://Example.COM/Path"
                                   << "HTTPS://Example.COM/Path";
        QTest::newRow("in parentheses") << "(see https://example.com/a)"
                                        << "https://example.com/a";
        QTest::newRow("bare host skipped") << "http://localhost:8080 then https://example.org"
                                           << "https://example.org";
        QTest::newRow("bare host alone") << "http://intranet/page"
                                         << "";
        QTest::newRow("other scheme") << "ftp://files.example.com"
                                      << "";
        QTest::newRow("other scheme with www") << "ftp://www.example.com/x"
                                               << "https://www.example.com/x";
        QTest::newRow("bare domain") << "example.com"
                                     << "";
        QTest::newRow("punctuation run") << "wow https://example.com/x!?"
                                         << "https://example.com/x";
        QTest::newRow("quotes and brackets") << "\"https://example.com/q\"]}>'"
                                             << "https://example.com/q";
        QTest::newRow("first of two") << "https://a.example.com and https://b.example.com"
                                      << "https://a.example.com";
        QTest::newRow("angle brackets end it") << "<https://example.com/x>"
                                               << "https://example.com/x";
        QTest::newRow("only punctuation after www") << "www...."
                                                    << "";
        QTest::newRow("no-break space ends it")
            << QStringLiteral("https://example.com/page\u00A0next") << "https://example.com/page";
        QTest::newRow("ideographic space ends it")
            << QStringLiteral("https://example.jp/ページ\u3000次") << QStringLiteral("https://example.jp/ページ");
        QTest::newRow("thin space ends it")
            << QStringLiteral("https://example.com/a\u2009b") << "https://example.com/a";
        QTest::newRow("characters browsers encode") << "see https://example.com/a|b{c}^d`e%zz"
                                                    << "https://example.com/a|b{c}^d`e%zz";
    }

    void firstLink()
    {
        QFETCH(QString, text);
        QFETCH(QString, link);
        const auto found = LinkPreviewParser::extractFirstLink(text);
        // No link and an empty link compare alike here, which lets the table use an empty text for
        // "none".
        QCOMPARE(found.value_or(QString()), link);
    }
};

// Text rules need no window, so the test runs on a plain QCoreApplication.
QTEST_GUILESS_MAIN(TestNoteText)
#include "tst_note_text.moc"
