// SPDX-License-Identifier: GPL-3.0-or-later
// The list model over a real store: windows read as rows come near, the rows a
// write touches changed and nothing else, every view seeing every change,
// other programs' writes, and what a bubble needs of each row.
#include "data/local/app_database.h"
#include "data/local/note_attachment_type.h"
#include "features/notes/model/note_text.h"
#include "features/notes/views/note_list_model.h"
#include "features/notes/views/note_part.h"
#include "tests/support/sqlite_fixture.h"
#include "tests/support/test_support.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace quillery;
using namespace quillery::test;

namespace {

QString span(const QString &what, int first, int last)
{
    return QStringLiteral("%1 %2-%3").arg(what).arg(first).arg(last);
}

// What the model told its views, in order: rows inserted, removed, changed.
class Told : public QObject {
public:
    explicit Told(NoteListModel &model)
    {
        connect(&model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { seen << span(QStringLiteral("insert"), first, last); });
        connect(&model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex &, int first, int last) { seen << span(QStringLiteral("remove"), first, last); });
        connect(&model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &a, const QModelIndex &b) {
            seen << span(QStringLiteral("change"), a.row(), b.row());
        });
        connect(&model, &QAbstractItemModel::modelReset, this, [this] { seen << QStringLiteral("reset"); });
    }
    QStringList seen;
};

QStringList texts(const NoteListModel &model)
{
    QStringList shown;
    for (int row = 0; row < model.rowCount(); ++row)
        shown.append(model.isLoaded(row) ? model.noteAt(row).content : QStringLiteral("?"));
    return shown;
}

} // namespace

class TestNoteListModel : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<AppDatabase> m_db;
    QTemporaryDir m_dir;
    int m_stores = 0;

    qint64 add(const QString &text, AppDatabase::NoteFields fields = {}) { return await(m_db->addNote(text, fields)); }
    // Notes written straight into the file, as another program (or an
    // import) would: `count` of them, a second apart, newest last.
    void fill(int count, qint64 firstSecond = 1'700'000'000)
    {
        await(m_db->hasAnyNotes()); // the schema exists
        RawDatabase raw(m_db->filePath());
        raw.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                "INSERT INTO notes (content, created_at) SELECT 'note ' || i, %2 + i FROM n;")
                     .arg(count)
                     .arg(firstSecond));
    }

private Q_SLOTS:
    void init()
    {
        const QString file = m_dir.filePath(QStringLiteral("store-%1.sqlite").arg(++m_stores));
        m_db = std::make_unique<AppDatabase>(AppDatabase::connectionTo([file] { return file; }));
    }
    void cleanup() { m_db.reset(); }

    // Each write is told to the list as the rows it touched, before the
    // writer goes on.
    void writesTouchOnlyTheirRows()
    {
        const qint64 a = add(QStringLiteral("a"));
        const qint64 b = add(QStringLiteral("b"));
        add(QStringLiteral("c"));
        const qint64 stack = await(m_db->createStack(QStringLiteral("Work")));
        NoteListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        await(model.show(m_db.get(), NoteScope::timeline()));
        QCOMPARE(texts(model), (QStringList{"c", "b", "a"}));
        Told told(model);

        add(QStringLiteral("d"));
        QCOMPARE(told.seen, QStringList{"insert 0-0"});
        QCOMPARE(texts(model), (QStringList{"d", "c", "b", "a"}));

        told.seen.clear();
        await(m_db->updateNote(b, QStringLiteral("b!"), {}));
        QCOMPARE(told.seen, QStringList{"change 2-2"});
        QCOMPARE(model.noteAt(2).content, QStringLiteral("b!"));

        told.seen.clear();
        await(m_db->moveNoteToStack(b, stack));
        QCOMPARE(told.seen, QStringList{"change 2-2"}); // the timeline keeps every note

        // A reply is a new row, and its note's reply count changes.
        told.seen.clear();
        AppDatabase::NoteFields reply;
        reply.replyToId = a;
        add(QStringLiteral("re: a"), reply);
        await(model.awaitSettled());
        QCOMPARE(told.seen, (QStringList{"insert 0-0", "change 4-4"}));
        QCOMPARE(model.data(model.index(4), NoteListModel::ReplyCountRole).toInt(), 1);

        // Deleting a note takes its replies with it.
        told.seen.clear();
        await(m_db->deleteNote(a));
        await(model.awaitSettled());
        // Two rows go, one by one, in whichever order the store named them.
        QCOMPARE(told.seen.size(), 2);
        QVERIFY(told.seen.filter(QStringLiteral("remove")).size() == 2);
        QCOMPARE(texts(model), (QStringList{"d", "c", "b!"}));
    }

    // A stack's list gains the notes moved in and loses those moved out; a
    // write shows in every list that holds the note.
    void everyViewSeesEveryChange()
    {
        const qint64 stack = await(m_db->createStack(QStringLiteral("Work")));
        const qint64 loose = add(QStringLiteral("loose"));
        AppDatabase::NoteFields inStack;
        inStack.stackId = stack;
        const qint64 filed = add(QStringLiteral("filed"), inStack);
        NoteListModel timeline;
        NoteListModel work;
        QAbstractItemModelTester t1(&timeline, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester t2(&work, QAbstractItemModelTester::FailureReportingMode::QtTest);
        await(timeline.show(m_db.get(), NoteScope::timeline()));
        await(work.show(m_db.get(), NoteScope::stack(stack)));
        QCOMPARE(texts(work), QStringList{"filed"});

        await(m_db->moveNoteToStack(loose, stack));
        QCOMPARE(texts(work), (QStringList{"filed", "loose"}));
        await(m_db->updateNote(filed, QStringLiteral("filed, edited"), inStack));
        QCOMPARE(work.noteAt(0).content, QStringLiteral("filed, edited"));
        QCOMPARE(timeline.noteAt(0).content, QStringLiteral("filed, edited"));
        await(m_db->deleteStack(stack));
        QCOMPARE(work.rowCount(), 0);
        QCOMPARE(timeline.rowCount(), 2);
        QCOMPARE(timeline.noteAt(0).stackId, std::nullopt);
    }

    // Far from the window of a long stack, a note moved out or in is a row
    // gone or a row to read: the list is not read again.
    void aLongStackTakesMovesWithoutReadingAgain()
    {
        const qint64 stack = await(m_db->createStack(QStringLiteral("Work")));
        fill(2000);
        RawDatabase(m_db->filePath()).exec(QStringLiteral("UPDATE notes SET stack_id = %1 WHERE id > 1;").arg(stack));
        await(m_db->createStack(QStringLiteral("Home"))); // the next write tells of those
        NoteListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        await(model.show(m_db.get(), NoteScope::stack(stack)));
        await(model.awaitSettled());
        QCOMPARE(model.rowCount(), 1999);
        Told told(model);

        await(m_db->moveNoteToStack(5, std::nullopt)); // the stack's fifth-oldest note
        await(m_db->moveNoteToStack(1, stack)); // the oldest note of all
        await(model.awaitSettled());
        QCOMPARE(told.seen.filter(QStringLiteral("remove")).size(), 1);
        QCOMPARE(told.seen.filter(QStringLiteral("insert")).size(), 1);
        QVERIFY(!told.seen.contains(QStringLiteral("reset")));
        QCOMPARE(model.rowCount(), 1999);
        model.data(model.index(1998), NoteListModel::ContentRole);
        QVERIFY(waitUntil([&] { return model.isLoaded(1998); }));
        QCOMPARE(model.noteAt(1998).content, QStringLiteral("note 1"));
        QCOMPARE(model.noteAt(1994).content, QStringLiteral("note 6"));
        QCOMPARE(model.noteAt(1995).content, QStringLiteral("note 4"));
    }

    // A long list is read a window at a time: the newest rows first, then the
    // rows next to the window as they are drawn, anywhere else by their place.
    void windowsAreReadAsRowsComeNear()
    {
        fill(5000);
        NoteListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        await(model.show(m_db.get(), NoteScope::timeline()));
        QCOMPARE(model.loadedRows(), qsizetype(NoteListModel::pageSize));
        await(model.awaitSettled()); // the length, counted after the first window
        QCOMPARE(model.rowCount(), 5000);
        QCOMPARE(model.noteAt(0).content, QStringLiteral("note 5000"));
        QVERIFY(!model.isLoaded(4000));
        QCOMPARE(model.data(model.index(4000), NoteListModel::LoadedRole).toBool(), false);

        // Drawn near the window's edge: the next window is read beside it.
        model.data(model.index(NoteListModel::pageSize - 10), NoteListModel::ContentRole);
        QVERIFY(waitUntil([&] { return model.isLoaded(NoteListModel::pageSize + 10); }));
        QCOMPARE(model.noteAt(NoteListModel::pageSize + 10).content,
            QStringLiteral("note %1").arg(5000 - NoteListModel::pageSize - 10));

        // The scroll bar dragged to the top: the oldest notes, at their place.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.data(model.index(4999), NoteListModel::ContentRole);
        QVERIFY(waitUntil([&] { return model.isLoaded(4999); }));
        QCOMPARE(model.noteAt(4999).content, QStringLiteral("note 1"));
        QCOMPARE(model.noteAt(4950).content, QStringLiteral("note 50"));
        QVERIFY(!changed.isEmpty());

        // Rows by position, counted from the nearer end of the list.
        for (const int row : {3800, 1300, 4300}) {
            model.data(model.index(row), NoteListModel::ContentRole);
            QVERIFY(waitUntil([&] { return model.isLoaded(row); }));
            for (const int near : {row - 40, row, row + 40})
                QCOMPARE(model.noteAt(near).content, QStringLiteral("note %1").arg(5000 - near));
        }

        // And the middle, by position.
        model.data(model.index(2500), NoteListModel::ContentRole);
        QVERIFY(waitUntil([&] { return model.isLoaded(2500); }));
        QCOMPARE(model.noteAt(2500).content, QStringLiteral("note 2500"));

        // Scrolling on and on keeps a bounded window.
        for (int row = 2500; row > 200; row -= 50) {
            model.data(model.index(row), NoteListModel::ContentRole);
            QVERIFY(waitUntil([&] { return model.isLoaded(row); }));
        }
        QVERIFY(model.loadedRows() <= NoteListModel::keptRows);
        QCOMPARE(model.noteAt(300).content, QStringLiteral("note 4700"));

        // A new note arrives at the bottom however far up the window is.
        add(QStringLiteral("newest"));
        QCOMPARE(model.rowCount(), 5001);
        model.data(model.index(0), NoteListModel::ContentRole);
        QVERIFY(waitUntil([&] { return model.isLoaded(0); }));
        QCOMPARE(model.noteAt(0).content, QStringLiteral("newest"));
        QCOMPARE(model.noteAt(1).content, QStringLiteral("note 5000"));
    }

    // A batch of notes written at once (a sync's pull) reaches the views as
    // a few runs of rows, each note at its place, and the window stays
    // bounded however many arrive.
    void aBatchArrivesAsRunsOfRows()
    {
        // Held notes at even seconds; the batch fills odd seconds among
        // them, adds newer ones and much older ones beyond the window.
        fill(1000, 1'700'000'000);
        RawDatabase(m_db->filePath()).exec(QStringLiteral("UPDATE notes SET created_at = 1700000000 + 2 * id;"));
        NoteListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        await(model.show(m_db.get(), NoteScope::timeline()));
        await(model.awaitSettled());
        QCOMPARE(model.rowCount(), 1000);
        // The newest 100 are held: ids 1000 down to 901.
        const auto at = [](qint64 second) { return QDateTime::fromSecsSinceEpoch(second, Qt::UTC); };
        QList<PartialNote> batch;
        for (int i = 0; i < 300; ++i) // newer than every note
            batch.append(PartialNote::insert(QStringLiteral("new %1").arg(i), at(1'700'010'000 + i)));
        for (qint64 id = 950; id < 1000; ++id) // between held notes
            batch.append(PartialNote::insert(QStringLiteral("between %1").arg(id), at(1'700'000'000 + 2 * id + 1)));
        for (int i = 0; i < 100; ++i) // older than every note
            batch.append(PartialNote::insert(QStringLiteral("old %1").arg(i), at(1'600'000'000 + i)));
        Told told(model);
        await(m_db->insertNotes(batch));
        await(model.awaitSettled());
        QCOMPARE(model.rowCount(), 1450);
        QVERIFY2(told.seen.filter(QStringLiteral("insert")).size() <= 52, qPrintable(told.seen.join(", ")));
        QVERIFY(!told.seen.contains(QStringLiteral("reset")));
        QVERIFY(model.loadedRows() <= NoteListModel::keptRows);

        // Every row as a fresh list reads it.
        NoteListModel fresh;
        await(fresh.show(m_db.get(), NoteScope::timeline()));
        await(fresh.awaitSettled());
        for (const int row : {0, 299, 300, 301, 302, 399, 400, 1300, 1349, 1350, 1449}) {
            for (NoteListModel *list : {&fresh, &model}) {
                list->data(list->index(row), NoteListModel::ContentRole);
                QVERIFY(waitUntil([&] { return list->isLoaded(row); }));
            }
            QCOMPARE(model.noteAt(row).content, fresh.noteAt(row).content);
            const QHash<int, QString> known{{0, "new 299"}, {301, "between 999"}, {1449, "old 0"}};
            if (known.contains(row))
                QCOMPARE(model.noteAt(row).content, known.value(row));
        }

        // With the window far from the list's start: newer notes only move
        // it down, and notes among its rows go in at their places. (A list
        // of its own: the tester's reads would bring the window back.)
        NoteListModel far;
        await(far.show(m_db.get(), NoteScope::timeline()));
        await(far.awaitSettled());
        far.data(far.index(1000), NoteListModel::ContentRole);
        QVERIFY(waitUntil([&] { return far.isLoaded(1000) && !far.isLoaded(0); }));
        await(far.awaitSettled());
        QList<PartialNote> second;
        for (int i = 0; i < 300; ++i)
            second.append(PartialNote::insert(QStringLiteral("newer %1").arg(i), at(1'700'020'000 + i)));
        for (int row = 995; row <= 1005; ++row)
            second.append(
                PartialNote::insert(QStringLiteral("among %1").arg(row), at(far.noteAt(row).createdAtMs / 1000 + 1)));
        await(m_db->insertNotes(second));
        await(far.awaitSettled());
        QCOMPARE(far.rowCount(), 1450 + 311);
        NoteListModel again;
        await(again.show(m_db.get(), NoteScope::timeline()));
        await(again.awaitSettled());
        QStringList held;
        for (int row = 0; row < far.rowCount(); ++row) {
            if (far.isLoaded(row) && far.noteAt(row).content.startsWith(QLatin1String("among")))
                held << QString::number(row);
        }
        // The notes among the window's rows are in it, at the rows a fresh list reads them at.
        QCOMPARE(held.size(), 11);
        for (const QString &shown : held) {
            const int row = shown.toInt();
            const QString text = far.noteAt(row).content;
            again.data(again.index(row), NoteListModel::ContentRole);
            QVERIFY(waitUntil([&] { return again.isLoaded(row); }));
            QCOMPARE(text, again.noteAt(row).content);
        }
    }

    // What another program wrote is told with the next write, and a list
    // that cannot place it reads itself again.
    void anotherProgramsWritesArriveWithTheNext()
    {
        add(QStringLiteral("mine"));
        NoteListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        await(model.show(m_db.get(), NoteScope::timeline()));
        RawDatabase(m_db->filePath())
            .exec(QStringLiteral("INSERT INTO notes (content, created_at) VALUES ('theirs', 1);"
                                 "UPDATE notes SET content = 'mine, edited by them' WHERE content = 'mine';"));
        add(QStringLiteral("mine again"));
        await(model.awaitSettled());
        QCOMPARE(texts(model), (QStringList{"mine again", "mine, edited by them", "theirs"}));
    }

    // A thread's replies oldest first, in their own list.
    void aThreadListsItsRepliesOldestFirst()
    {
        const qint64 root = add(QStringLiteral("root"));
        AppDatabase::NoteFields reply;
        reply.replyToId = root;
        for (int i = 0; i < 3; ++i)
            add(QStringLiteral("reply %1").arg(i), reply);
        NoteListModel replies;
        await(replies.show(m_db.get(), NoteScope::replies(root)));
        QCOMPARE(texts(replies), (QStringList{"reply 0", "reply 1", "reply 2"}));
        add(QStringLiteral("reply 3"), reply);
        QCOMPARE(texts(replies), (QStringList{"reply 0", "reply 1", "reply 2", "reply 3"}));
        add(QStringLiteral("not a reply"));
        QCOMPARE(replies.rowCount(), 4);
    }

    void rolesABubbleNeeds()
    {
        const qint64 stack = await(m_db->createStack(QStringLiteral("Work")));
        AppDatabase::NoteFields photo;
        photo.attachmentType = QStringLiteral("image");
        photo.attachmentPath = QStringLiteral("/p.png");
        add(QStringLiteral("  "), photo);
        add(QStringLiteral("two links: www.first.example.com and https://second.example.com"));
        AppDatabase::NoteFields filed;
        filed.stackId = stack;
        add(QStringLiteral("filed"), filed);
        RawDatabase(m_db->filePath())
            .exec(QStringLiteral("PRAGMA foreign_keys = OFF; INSERT INTO notes (content, created_at, stack_id) "
                                 "VALUES ('orphan', 4000000000, 99);"));
        NoteListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setStacks({NoteStack{stack, QStringLiteral("Work"), 0}}, true);
        await(model.show(m_db.get(), NoteScope::timeline()));
        auto role = [&](int row, int r) { return model.data(model.index(row), r); };
        // orphan, filed, links, photo
        QCOMPARE(role(0, NoteListModel::StackLabelRole).toString(), QStringLiteral("Unknown stack"));
        QCOMPARE(role(1, NoteListModel::StackLabelRole).toString(), QStringLiteral("Work"));
        QCOMPARE(role(2, NoteListModel::StackLabelRole).toString(), QStringLiteral("Timeline"));
        QCOMPARE(role(3, NoteListModel::HasTextRole).toBool(), false);
        QCOMPARE(role(3, NoteListModel::AttachmentTypeRole).toInt(), int(NoteAttachmentType::Image));
        QCOMPARE(role(3, NoteListModel::AttachmentDurationMsRole).toInt(), -1);
        // A photo without text is drawn as its photo alone; a text with a link as the text, then the card.
        QCOMPARE(role(3, NoteListModel::PartsRole).toList(), QVariantList{int(NoteParts::Kind::Photo)});
        QCOMPARE(role(2, NoteListModel::PartsRole).toList(),
            (QVariantList{int(NoteParts::Kind::Text), int(NoteParts::Kind::Link)}));
        QCOMPARE(role(2, NoteListModel::LinkRole).toString(), QStringLiteral("https://www.first.example.com"));
        QVERIFY(!role(2, NoteListModel::TimestampRole).toString().isEmpty());

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.setStacks({}, false); // a thread view's list: no stacks, not the timeline
        QCOMPARE(changed.size(), 1);
        QCOMPARE(role(2, NoteListModel::StackLabelRole).toString(), QString());
    }

    void longNotesAreCollapsedUntilExpanded()
    {
        const QString megabyte(1 << 20, QLatin1Char('m'));
        QString manyLines;
        for (int line = 0; line < 5000; ++line)
            manyLines += QStringLiteral("line %1\n").arg(line);
        const qint64 big = add(megabyte);
        const qint64 lines = add(manyLines);
        add(QStringLiteral("short"));
        NoteListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        await(model.show(m_db.get(), NoteScope::timeline()));
        auto shown = [&](int row) { return model.data(model.index(row), NoteListModel::ShownTextRole).toString(); };
        auto hasMore = [&](int row) { return model.data(model.index(row), NoteListModel::HasMoreRole).toBool(); };
        // short, lines, big
        QVERIFY(model.data(model.index(2), NoteListModel::IsLongRole).toBool());
        QCOMPARE(shown(2), QString(1000, QLatin1Char('m')) + QStringLiteral("..."));
        QCOMPARE(shown(1).count(QLatin1Char('\n')), 14); // fifteen lines
        QCOMPARE(shown(0), QStringLiteral("short"));
        QVERIFY(!model.data(model.index(0), NoteListModel::IsLongRole).toBool());
        // The list read only the first part of the megabyte.
        QVERIFY(!model.noteById(big)->textComplete || model.noteById(big)->note.content.size() == megabyte.size());

        // Each "Show more" reveals the next stretch, never the whole megabyte at once.
        model.showMore(big);
        QCOMPARE(shown(2), QString(NoteText::revealStep, QLatin1Char('m')) + QStringLiteral("..."));
        QVERIFY(model.data(model.index(2), NoteListModel::IsExpandedRole).toBool());
        model.showMore(big);
        QCOMPARE(shown(2).size(), 2 * NoteText::revealStep + 3);
        for (int step = 0; step < 60 && hasMore(2); ++step) {
            model.showMore(big);
            await(model.awaitSettled()); // past what the list read, the whole text is read
        }
        QCOMPARE(shown(2).size(), megabyte.size());
        QVERIFY(!hasMore(2));
        // Kept for the note, not the row: a new note at the bottom moves it up a row.
        add(QStringLiteral("newest"));
        QVERIFY(model.data(model.index(3), NoteListModel::IsExpandedRole).toBool());
        model.showLess(big);
        QCOMPARE(shown(3).size(), 1003);
        QVERIFY(hasMore(3));
        model.showMore(lines);
        QCOMPARE(shown(2), manyLines.left(NoteText::revealStep) + QStringLiteral("..."));
    }
};

QTEST_GUILESS_MAIN(TestNoteListModel)
#include "tst_note_list_model.moc"
