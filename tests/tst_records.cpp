// SPDX-License-Identifier: GPL-3.0-or-later
// Records: stored times, the JSON form and the checks before a write.
#include "data/local/app_database.h"
#include "data/local/invalid_data_error.h"
#include "data/local/json_format_error.h"
#include "data/local/stored_time.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace quillery;
using namespace quillery::test;
using json = nlohmann::ordered_json;

class TestRecords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // A zone with an offset and summer time, so local conversions show.
        qputenv("TZ", "Europe/Berlin");
    }

    // The rows separate rounding down from the two near misses. Rounding to nearest would turn
    // 1700000000999 into 1700000001, and plain integer division, which cuts towards zero, would
    // turn -1500 into -1 and -1 into 0.
    void storedSecondsRoundDown_data()
    {
        QTest::addColumn<qint64>("msecs");
        QTest::addColumn<qint64>("seconds");
        QTest::newRow("whole") << Q_INT64_C(1700000000000) << Q_INT64_C(1700000000);
        QTest::newRow("just below the next") << Q_INT64_C(1700000000999) << Q_INT64_C(1700000000);
        QTest::newRow("before 1970") << Q_INT64_C(-1500) << Q_INT64_C(-2);
        QTest::newRow("one ms before 1970") << Q_INT64_C(-1) << Q_INT64_C(-1);
    }

    void storedSecondsRoundDown()
    {
        QFETCH(qint64, msecs);
        QFETCH(qint64, seconds);
        QCOMPARE(toStoredSeconds(QDateTime::fromMSecsSinceEpoch(msecs)), seconds);
    }

    void creationTimesReadInLocalTimeAcrossTransitions()
    {
        // Both sides of Berlin's 2024 summer-time changes.
        const QList<QPair<qint64, QTime>> instants{{1711846799, QTime(1, 59, 59)}, {1711846800, QTime(3, 0, 0)},
            {1729990799, QTime(2, 59, 59)}, {1729990800, QTime(2, 0, 0)}};
        for (const auto &[seconds, wallClock] : instants) {
            Note note;
            note.createdAtMs = seconds * 1000;
            QCOMPARE(note.createdAt().timeSpec(), Qt::LocalTime);
            QCOMPARE(note.createdAt().time(), wallClock);
            QCOMPARE(note.createdAt().toSecsSinceEpoch(), seconds);
        }
    }

    void anImportedTimeLosesItsFractionInTheStore()
    {
        QTemporaryDir dir;
        const QString file = QDir(dir.path()).filePath(QStringLiteral("q.sqlite"));
        AppDatabase db(AppDatabase::connectionTo([file] { return file; }));
        const QDateTime written(QDate(2024, 3, 5), QTime(10, 15, 42, 900), Qt::LocalTime);
        const qint64 id = await(db.insertNote(PartialNote::insert(QStringLiteral("imported"), written)));

        const Note note = await(db.getThread(id)).first();
        QCOMPARE(note.createdAt(), QDateTime(QDate(2024, 3, 5), QTime(10, 15, 42), Qt::LocalTime));
        QCOMPARE(note.createdAt().time(), QTime(10, 15, 42));
        QCOMPARE(note.toJson()["createdAt"].get<qint64>() % 1000, 0);
    }

    void noteJsonKeepsKeyOrderAndTypes()
    {
        Note note;
        note.id = 7;
        note.content = QStringLiteral("Hello \"world\" ✓");
        note.setCreatedAt(QDateTime::fromMSecsSinceEpoch(1700000000123));
        note.attachmentType = QStringLiteral("image");
        note.attachmentPath = QStringLiteral("/a/img.png");
        note.stackId = 3;
        QCOMPARE(QString::fromStdString(note.toJson().dump()),
            QStringLiteral("{\"id\":7,\"content\":\"Hello \\\"world\\\" ✓\",\"createdAt\":1700000000123,"
                           "\"attachmentType\":\"image\",\"attachmentPath\":\"/a/img.png\","
                           "\"attachmentDurationMs\":null,\"stackId\":3,\"replyToId\":null}"));
        QCOMPARE(Note::fromJson(note.toJson()), note);

        const NoteStack stack{4, QStringLiteral("Ideas"), Q_INT64_C(1700000000000)};
        QCOMPARE(QString::fromStdString(stack.toJson().dump()),
            QStringLiteral("{\"id\":4,\"name\":\"Ideas\",\"createdAt\":1700000000000}"));
        QCOMPARE(NoteStack::fromJson(stack.toJson()), stack);
    }

    void createdAtReadsAsMillisecondsOrIsoText_data()
    {
        // Holds a raw piece of JSON, not a plain string: the text rows bring their own quotes, and
        // the milliseconds row has none so that it parses as a number.
        QTest::addColumn<QString>("createdAt");
        QTest::addColumn<qint64>("msecs");
        const qint64 instant = Q_INT64_C(1709633742900); // 2024-03-05T10:15:42.900Z
        QTest::newRow("milliseconds") << QStringLiteral("1709633742900") << instant;
        QTest::newRow("iso utc") << QStringLiteral("\"2024-03-05T10:15:42.900Z\"") << instant;
        QTest::newRow("iso offset") << QStringLiteral("\"2024-03-05T11:15:42.900+01:00\"") << instant;
        // The offset is subtracted to reach UTC: 05:45:42.900 minus -04:30 gives 10:15:42.900.
        QTest::newRow("iso offset no colon") << QStringLiteral("\"2024-03-05T05:45:42.900-0430\"") << instant;
        // Digits beyond the millisecond are dropped, so .900123 reads as .900.
        QTest::newRow("iso microseconds") << QStringLiteral("\"2024-03-05T10:15:42.900123Z\"") << instant;
        QTest::newRow("iso space separator") << QStringLiteral("\"2024-03-05 10:15:42.900Z\"") << instant;
        // Without a zone the text is local time (Berlin is UTC+1 in March).
        QTest::newRow("iso local") << QStringLiteral("\"2024-03-05T11:15:42.900\"") << instant;
        // A bare date means local midnight, which in Berlin is 23:00 UTC on the day before. The
        // expected value is computed here, so it needs the zone to be set already.
        QTest::newRow("date only") << QStringLiteral("\"2024-03-05\"")
                                   << QDateTime(QDate(2024, 3, 5), QTime(0, 0), Qt::LocalTime).toMSecsSinceEpoch();
    }

    void createdAtReadsAsMillisecondsOrIsoText()
    {
        QFETCH(QString, createdAt);
        QFETCH(qint64, msecs);
        const json object
            = json::parse(QStringLiteral("{\"id\":1,\"content\":\"x\",\"createdAt\":%1}").arg(createdAt).toStdString());
        const Note note = Note::fromJson(object);
        QCOMPARE(note.createdAt().toMSecsSinceEpoch(), msecs);
        QCOMPARE(note.createdAt().timeSpec(), Qt::LocalTime);
        QVERIFY(!note.stackId && !note.replyToId && !note.attachmentType);
    }

    void malformedJsonIsRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isStack");
        QTest::newRow("note without id") << R"({"content":"x","createdAt":1})" << false;
        QTest::newRow("note with null content") << R"({"id":1,"content":null,"createdAt":1})" << false;
        QTest::newRow("note without createdAt") << R"({"id":1,"content":"x"})" << false;
        QTest::newRow("note with null createdAt") << R"({"id":1,"content":"x","createdAt":null})" << false;
        QTest::newRow("id as text") << R"({"id":"1","content":"x","createdAt":1})" << false;
        QTest::newRow("id as fraction") << R"({"id":1.5,"content":"x","createdAt":1})" << false;
        QTest::newRow("content as number") << R"({"id":1,"content":5,"createdAt":1})" << false;
        QTest::newRow("stackId as text") << R"({"id":1,"content":"x","createdAt":1,"stackId":"2"})" << false;
        QTest::newRow("duration as fraction")
            << R"({"id":1,"content":"x","createdAt":1,"attachmentDurationMs":2.5})" << false;
        QTest::newRow("path as number") << R"({"id":1,"content":"x","createdAt":1,"attachmentPath":3})" << false;
        QTest::newRow("createdAt not a date") << R"({"id":1,"content":"x","createdAt":"yesterday"})" << false;
        QTest::newRow("createdAt as fraction") << R"({"id":1,"content":"x","createdAt":1.5})" << false;
        QTest::newRow("not an object") << R"([1,2])" << false;
        QTest::newRow("stack without name") << R"({"id":1,"createdAt":1})" << true;
        QTest::newRow("stack name as number") << R"({"id":1,"name":2,"createdAt":1})" << true;
    }

    void malformedJsonIsRefused()
    {
        QFETCH(QString, text);
        QFETCH(bool, isStack);
        // Parsed outside the throw checks, so a typing mistake in a row fails the test instead of
        // passing as a refusal.
        const json object = json::parse(text.toStdString());
        if (isStack)
            QVERIFY_THROWS_EXCEPTION(JsonFormatError, NoteStack::fromJson(object));
        else
            QVERIFY_THROWS_EXCEPTION(JsonFormatError, Note::fromJson(object));
    }

    void checksNameEveryFailingField()
    {
        PartialNote row;
        row.content = Value<QString>::null();
        row.createdAt = Value<QDateTime>::null();
        try {
            row.validate(true);
            QFAIL("the row should be refused");
        } catch (const InvalidDataError &error) {
            const QString text = QString::fromUtf8(error.what());
            const QString notNullable = QStringLiteral(
                "This column is not nullable and doesn't have a default value. Null fields thus can't be inserted.");
            QVERIFY(text.startsWith(QStringLiteral("Sorry, PartialNote(")));
            QVERIFY(text.endsWith(QStringLiteral(" cannot be used for that because: \n• content: ") + notNullable
                + QStringLiteral("\n• createdAt: ") + notNullable + QStringLiteral("\n")));
        }

        // On insert the content must be present; on update it may be absent.
        PartialNote empty;
        QVERIFY_THROWS_EXCEPTION(InvalidDataError, empty.validate(true));
        empty.validate(false);
        try {
            empty.validate(true);
        } catch (const InvalidDataError &error) {
            QVERIFY(QString::fromUtf8(error.what())
                        .endsWith(QStringLiteral("• content: This value was required, but isn't present\n")));
        }
        // Nullable columns may hold null.
        PartialNote nulls = PartialNote::insert(QString(), {}, Value<QString>::null(), Value<QString>::null(),
            Value<qint64>::null(), Value<qint64>::null(), Value<qint64>::null());
        nulls.validate(true);
    }

    void refusedRowsSayWhatFailed_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QVariant>("name"); // the stack's name, or null for a null column
        QTest::addColumn<bool>("nullId");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("field");

        QTest::newRow("empty stack name")
            << "stacks" << QVariant(QString()) << false << int(ErrorKind::FieldEmpty) << "stacks.name";
        QTest::newRow("81-unit stack name") << "stacks" << QVariant(QString(81, QLatin1Char('x'))) << false
                                            << int(ErrorKind::FieldTooLong) << "stacks.name";
        QTest::newRow("null stack name") << "stacks" << QVariant() << false << int(ErrorKind::InvalidRow)
                                         << "stacks.name";
        // A length failure names the kind even when another check failed first.
        QTest::newRow("null id and long name") << "stacks" << QVariant(QString(81, QLatin1Char('x'))) << true
                                               << int(ErrorKind::FieldTooLong) << "stacks.name";
        QTest::newRow("null note content")
            << "notes" << QVariant() << false << int(ErrorKind::InvalidRow) << "notes.content";
    }

    void refusedRowsSayWhatFailed()
    {
        QFETCH(QString, table);
        QFETCH(QVariant, name);
        QFETCH(bool, nullId);
        QFETCH(int, kind);
        QFETCH(QString, field);

        try {
            if (table == QLatin1String("stacks")) {
                PartialStack row = PartialStack::insert(QString());
                row.name = name.isNull() ? Value<QString>::null() : Value<QString>(name.toString());
                if (nullId)
                    row.id = Value<qint64>::null();
                row.validate(true);
            } else {
                PartialNote row;
                row.content = Value<QString>::null();
                row.validate(true);
            }
            QFAIL("the row should be refused");
        } catch (const InvalidDataError &error) {
            QCOMPARE(int(error.kind()), kind);
            QCOMPARE(error.field(), field);
        }
    }
};

// Runs with a QCoreApplication and no GUI, so no display is needed.
QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
