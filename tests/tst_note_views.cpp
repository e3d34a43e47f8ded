// SPDX-License-Identifier: GPL-3.0-or-later
// The state behind the notes views: the list model's positions and labels,
// the bubble's reply count, the composer's draft rules and the toasts.
#include "chrome/app_services.h"
#include "data/local/app_database.h"
#include "features/notes/model/note_text.h"
#include "features/notes/views/attachment_image_state.h"
#include "features/notes/views/draft_receiver.h"
#include "features/notes/views/note_bubble_state.h"
#include "features/notes/views/note_input_controller.h"
#include "features/notes/views/note_input_state.h"
#include "features/notes/views/note_list_model.h"
#include "features/notes/views/note_part.h"
#include "platform/audio_recorder_factory.h"
#include "platform/file_selector.h"
#include "platform/platform_services.h"
#include "tests/support/fake_audio.h"
#include "tests/support/fake_directories.h"
#include "tests/support/test_support.h"
#include "tests/support/ui_support.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QImageReader>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>

using namespace quillery;
using namespace quillery::test;

namespace {

Note note(qint64 id, const QString &content, std::optional<qint64> stackId = {})
{
    Note n;
    n.id = id;
    n.content = content;
    // Fixed per id, so the same note made twice compares equal.
    n.setCreatedAt(QDateTime::fromSecsSinceEpoch(1'700'000'000 + id));
    n.stackId = stackId;
    return n;
}

// Answers the open dialog as a person would, with the test's choice.
class ChoosingFileSelector final : public FileSelector {
public:
    QCoro::Task<std::optional<QString>> openFile(QString, QStringList extensions) override
    {
        offered = extensions;
        // A copy: QCoro moves from whatever co_return names.
        co_return std::optional<QString>(choice);
    }
    QCoro::Task<std::optional<QString>> saveFile(QString, QString, QStringList) override { co_return std::nullopt; }
    std::optional<QString> choice;
    QStringList offered;
};

class RecordingReceiver final : public DraftReceiver {
public:
    QCoro::Task<bool> storeDraft(NoteDraft draft) override
    {
        drafts.append(draft);
        co_return true;
    }
    QList<NoteDraft> drafts;
};

} // namespace

class TestNoteViews : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aNewListIsAppliedAsItsDifference_data()
    {
        QTest::addColumn<QList<Note>>("before");
        QTest::addColumn<QList<Note>>("after");
        QTest::addColumn<QStringList>("told");

        const QList<Note> three{note(3, "c"), note(2, "b"), note(1, "a")};
        QTest::newRow("first list") << QList<Note>{} << three << QStringList{"insert 0-2"};
        QTest::newRow("new note at the bottom")
            << three << QList<Note>{note(4, "d"), note(3, "c"), note(2, "b"), note(1, "a")}
            << QStringList{"insert 0-0"};
        QTest::newRow("oldest note gone")
            << three << QList<Note>{note(3, "c"), note(2, "b")} << QStringList{"remove 2-2"};
        QTest::newRow("middle note deleted")
            << three << QList<Note>{note(3, "c"), note(1, "a")} << QStringList{"remove 1-1"};
        QTest::newRow("middle note edited")
            << three << QList<Note>{note(3, "c"), note(2, "b!"), note(1, "a")} << QStringList{"change 1-1"};
        QTest::newRow("note moved into another stack")
            << three << QList<Note>{note(3, "c"), note(2, "b", 5), note(1, "a")} << QStringList{"change 1-1"};
        QTest::newRow("equal list, made anew")
            << three << QList<Note>{note(3, "c"), note(2, "b"), note(1, "a")} << QStringList{};
        QTest::newRow("another view, same length")
            << three << QList<Note>{note(9, "x"), note(8, "y"), note(7, "z")} << QStringList{"change 0-2"};
        QTest::newRow("another view, shorter")
            << three << QList<Note>{note(9, "x")} << QStringList{"remove 0-2", "insert 0-0"};
        QTest::newRow("emptied") << three << QList<Note>{} << QStringList{"remove 0-2"};
        QTest::newRow("two new, one edited below them")
            << three << QList<Note>{note(5, "e"), note(4, "d"), note(3, "c"), note(2, "B"), note(1, "a")}
            << QStringList{"insert 0-1", "change 3-3"};
    }

    void aNewListIsAppliedAsItsDifference()
    {
        QFETCH(QList<Note>, before);
        QFETCH(QList<Note>, after);
        QFETCH(QStringList, told);
        NoteListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setNotes(before);

        QStringList seen;
        auto span = [](const QString &what, int first, int last) {
            return QStringLiteral("%1 %2-%3").arg(what).arg(first).arg(last);
        };
        connect(&model, &QAbstractItemModel::rowsInserted, this,
            [&](const QModelIndex &, int first, int last) { seen << span(QStringLiteral("insert"), first, last); });
        connect(&model, &QAbstractItemModel::rowsRemoved, this,
            [&](const QModelIndex &, int first, int last) { seen << span(QStringLiteral("remove"), first, last); });
        connect(&model, &QAbstractItemModel::dataChanged, this, [&](const QModelIndex &first, const QModelIndex &last) {
            seen << span(QStringLiteral("change"), first.row(), last.row());
        });
        model.setNotes(after);
        QCOMPARE(seen, told);
        QCOMPARE(model.notes(), after);
        for (int row = 0; row < after.size(); ++row)
            QCOMPARE(model.data(model.index(row), NoteListModel::ContentRole).toString(), after.at(row).content);

        // Handed the list it holds, it has nothing to tell.
        seen.clear();
        model.setNotes(model.notes());
        QCOMPARE(seen, QStringList{});
    }

    void rowsOutsideTheListedTextsReadTheirsByWindow()
    {
        // 8,000 notes of which the list brought the newest ten's texts; the
        // source records what it is asked and answers when the test says.
        const int count = 8000;
        QList<Note> notes;
        for (qint64 id = 1000; id >= 1 - (count - 1000); --id)
            notes.append(note(id, QStringLiteral("text %1").arg(id)));
        QHash<qint64, QString> edited;
        auto stored = [&](qint64 id) { return edited.value(id, QStringLiteral("text %1").arg(id)); };
        NoteListing listing{notes, 10};
        for (qsizetype i = 10; i < listing.notes.size(); ++i)
            listing.notes[i].content.clear();

        NoteListModel model;
        auto tester = std::make_unique<QAbstractItemModelTester>(
            &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QList<QList<qint64>> asked;
        model.setTextSource([&](QList<qint64> ids) { asked.append(ids); });
        model.setListing(listing);
        auto answer = [&](const QList<qint64> &ids, std::function<QString(qint64)> textOf) {
            QHash<qint64, QString> texts;
            for (const qint64 id : ids)
                texts.insert(id, textOf(id));
            model.receiveTexts(ids, texts);
        };
        auto text = [&](int row) { return model.data(model.index(row), NoteListModel::ContentRole).toString(); };

        // A listed text shows at once, and the texts a screenful ahead are
        // asked for before their rows are drawn; held ones are not.
        QCOMPARE(text(0), QStringLiteral("text 1000"));
        QVERIFY(waitUntil([&] { return !asked.isEmpty(); }));
        const QList<qint64> ahead = asked.takeFirst();
        QVERIFY(ahead.contains(notes.at(NoteListModel::kTextLookAhead).id));
        QVERIFY(!ahead.contains(1000));
        answer(ahead, stored);

        // A row far up has no text yet and draws as text-bearing; a window
        // around it is asked for, once, even when drawn again meanwhile.
        QCOMPARE(text(500), QString());
        QVERIFY(model.data(model.index(500), NoteListModel::HasTextRole).toBool());
        QCOMPARE(text(501), QString());
        QVERIFY(waitUntil([&] { return !asked.isEmpty(); }));
        QCOMPARE(asked.size(), 1);
        const QList<qint64> window = asked.takeFirst();
        QVERIFY(window.contains(notes.at(500).id));
        QVERIFY(window.contains(notes.at(500 + NoteListModel::kTextLookAhead).id));
        QVERIFY(window.size() <= 2 * NoteListModel::kTextWindow + 1);

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        answer(window, stored);
        QCOMPARE(text(500), QStringLiteral("text 500"));
        QCOMPARE(text(600), QStringLiteral("text 400"));
        QVERIFY(!changed.isEmpty());
        for (const QList<QVariant> &signal : std::as_const(changed)) {
            const auto roles = signal.at(2).value<QList<int>>();
            QVERIFY(roles.contains(NoteListModel::ContentRole) && roles.contains(NoteListModel::ShownTextRole));
        }

        // A text read earlier and edited since: the next list asks again for
        // the held texts it did not bring, and only the edited row changes.
        QVERIFY(model.holdsTextOf(500));
        model.setListing(NoteListing{QList<Note>(listing.notes.cbegin(), listing.notes.cend()), 10});
        QVERIFY(waitUntil([&] { return !asked.isEmpty(); }));
        const QList<qint64> again = asked.takeFirst();
        QVERIFY(again.contains(500));
        QVERIFY(!again.contains(1000)); // listed anew
        changed.clear();
        edited.insert(500, QStringLiteral("edited"));
        answer(again, stored);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).value<QModelIndex>().row(), 500);
        QCOMPARE(text(500), QStringLiteral("edited"));

        // A note deleted meanwhile is not in the answer: its row is asked for
        // again when next drawn rather than shown empty for good.
        QCOMPARE(text(900), QString());
        QVERIFY(waitUntil([&] { return !asked.isEmpty(); }));
        const QList<qint64> gone = asked.takeFirst();
        model.receiveTexts(gone, {});
        QCOMPARE(text(900), QString());
        QVERIFY(waitUntil([&] { return !asked.isEmpty(); }));
        answer(asked.takeFirst(), stored);
        QCOMPARE(text(900), QStringLiteral("text 100"));

        // Drawn from one end to the other, the list keeps a bounded number of
        // texts, and still every row it draws gets its own. (The tester
        // reads the first row after every change, which no view does.)
        tester.reset();
        for (int row = 0; row < model.rowCount(); ++row) {
            text(row);
            while (!asked.isEmpty())
                answer(asked.takeFirst(), stored);
            QCoreApplication::processEvents();
            while (!asked.isEmpty())
                answer(asked.takeFirst(), stored);
            QCOMPARE(text(row), stored(notes.at(row).id));
            QVERIFY2(model.textsHeld() <= NoteListModel::kTextsKept + 2 * NoteListModel::kTextWindow + 1,
                qPrintable(QString::number(model.textsHeld())));
        }
    }

    void stackLabels()
    {
        NoteListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setNotes({note(1, "loose"), note(2, "filed", 7), note(3, "orphan", 99)});
        model.setStacks({NoteStack{7, QStringLiteral("Work"), QDateTime::currentMSecsSinceEpoch()}}, true);
        auto label = [&](int row) { return model.data(model.index(row), NoteListModel::StackLabelRole).toString(); };
        QCOMPARE(label(0), QStringLiteral("Timeline"));
        QCOMPARE(label(1), QStringLiteral("Work"));
        QCOMPARE(label(2), QStringLiteral("Unknown stack"));

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.setStacks({}, false); // a thread view's list: no stacks, not the timeline
        QCOMPARE(changed.size(), 1);
        QCOMPARE(label(0), QString());
        QCOMPARE(label(1), QStringLiteral("Unknown stack"));
    }

    void otherRoles()
    {
        NoteListModel model;
        Note photo = note(1, "  ");
        photo.attachmentType = QStringLiteral("image");
        photo.attachmentPath = QStringLiteral("/p.png");
        Note linked = note(2, "two links: www.first.example.com and https://second.example.com");
        model.setNotes({photo, linked});
        QCOMPARE(model.data(model.index(0), NoteListModel::HasTextRole).toBool(), false);
        QCOMPARE(model.data(model.index(0), NoteListModel::AttachmentTypeRole).toInt(), int(NoteAttachmentType::Image));
        // A photo without text is drawn as its photo alone; a text with a link as the text, then the card.
        QCOMPARE(
            model.data(model.index(0), NoteListModel::PartsRole).toList(), QVariantList{int(NoteParts::Kind::Photo)});
        QCOMPARE(model.data(model.index(1), NoteListModel::PartsRole).toList(),
            (QVariantList{int(NoteParts::Kind::Text), int(NoteParts::Kind::Link)}));
        QCOMPARE(model.data(model.index(0), NoteListModel::AttachmentDurationMsRole).toInt(), -1);
        QCOMPARE(model.data(model.index(1), NoteListModel::LinkRole).toString(),
            QStringLiteral("https://www.first.example.com"));
        QVERIFY(!model.data(model.index(1), NoteListModel::TimestampRole).toString().isEmpty());
    }

    void bubbleAsksForItsReplyCountOncePerNote()
    {
        QTemporaryDir dir;
        const QString file = QDir(dir.path()).filePath(QStringLiteral("q.sqlite"));
        AppDatabase db(AppDatabase::connectionTo([file] { return file; }));
        const qint64 parent = await(db.addNote(QStringLiteral("parent")));
        for (int i = 0; i < 3; ++i)
            await(db.addNote(QStringLiteral("reply"), {{}, {}, {}, {}, parent}));
        const qint64 lonely = await(db.addNote(QStringLiteral("lonely")));

        NoteBubbleState bubble;
        bubble.setDatabase(&db);
        bubble.setNoteId(parent);
        bubble.setRepliesInList(3); // the same turn: one question for both
        QVERIFY(waitUntil([&] { return bubble.replyCount() == 3; }));
        QCOMPARE(bubble.countQueries(), 1);
        bubble.setNoteId(parent); // a redraw with the same note
        await(db.hasAnyNotes()); // a question would have been asked and answered by now
        QCOMPARE(bubble.countQueries(), 1);

        // A reply written elsewhere (the thread view): the list says so, and the bubble asks again.
        await(db.addNote(QStringLiteral("reply from the thread"), {{}, {}, {}, {}, parent}));
        bubble.setRepliesInList(4);
        QVERIFY(waitUntil([&] { return bubble.replyCount() == 4; }));
        QCOMPARE(bubble.countQueries(), 2);

        bubble.setNoteId(lonely);
        bubble.setRepliesInList(0);
        QVERIFY(waitUntil([&] { return bubble.replyCount() == 0; }));
        QCOMPARE(bubble.countQueries(), 3);
    }

    void theListTellsWhichNotesGainedReplies()
    {
        NoteListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        Note reply = note(3, "reply");
        reply.replyToId = 1;
        model.setNotes({note(2, "other"), note(1, "root")});
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.setNotes({reply, note(2, "other"), note(1, "root")});
        // The reply is a new row at the bottom; the root's row (2) is told its replies changed.
        const auto rootRow = std::find_if(changed.begin(), changed.end(), [](const QList<QVariant> &arguments) {
            return arguments.at(0).toModelIndex().row() == 2
                && arguments.at(2).value<QList<int>>() == QList<int>{NoteListModel::RepliesInListRole};
        });
        QVERIFY(rootRow != changed.end());
        QCOMPARE(model.data(model.index(2), NoteListModel::RepliesInListRole).toInt(), 1);
        QCOMPARE(model.data(model.index(1), NoteListModel::RepliesInListRole).toInt(), 0);
    }

    void longNotesAreCollapsedUntilExpanded()
    {
        NoteListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QString megabyte(1 << 20, QLatin1Char('m'));
        QString manyLines;
        for (int line = 0; line < 5000; ++line)
            manyLines += QStringLiteral("line %1\n").arg(line);
        model.setNotes({note(1, megabyte), note(2, manyLines), note(3, "short")});
        auto shown = [&](int row) { return model.data(model.index(row), NoteListModel::ShownTextRole).toString(); };

        QVERIFY(model.data(model.index(0), NoteListModel::IsLongRole).toBool());
        QCOMPARE(shown(0), QString(1000, QLatin1Char('m')) + QStringLiteral("..."));
        QCOMPARE(shown(1).count(QLatin1Char('\n')), 14); // fifteen lines
        QVERIFY(shown(1).endsWith(QStringLiteral("line 14...")));
        QCOMPARE(shown(2), QStringLiteral("short"));
        QVERIFY(!model.data(model.index(2), NoteListModel::IsLongRole).toBool());

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        auto hasMore = [&](int row) { return model.data(model.index(row), NoteListModel::HasMoreRole).toBool(); };
        QVERIFY(hasMore(0));
        // Each "Show more" reveals the next stretch, never the whole megabyte at once.
        model.showMore(1);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(shown(0), QString(NoteText::revealStep, QLatin1Char('m')) + QStringLiteral("..."));
        QVERIFY(model.data(model.index(0), NoteListModel::IsExpandedRole).toBool());
        model.showMore(1);
        QCOMPARE(shown(0).size(), 2 * NoteText::revealStep + 3);
        for (int step = 0; step < 60; ++step)
            model.showMore(1);
        QCOMPARE(shown(0).size(), megabyte.size());
        QVERIFY(!hasMore(0));
        // Kept for the note, not the row: a new note at the bottom moves it up a row.
        model.setNotes({note(4, "newest"), note(1, megabyte), note(2, manyLines), note(3, "short")});
        QVERIFY(model.data(model.index(1), NoteListModel::IsExpandedRole).toBool());
        model.showLess(1);
        QCOMPARE(shown(1).size(), 1003);
        QVERIFY(hasMore(1));
        // A note of many short lines reveals a stretch of them at a time.
        model.showMore(2);
        QCOMPARE(shown(2), manyLines.left(NoteText::revealStep) + QStringLiteral("..."));
        model.showMore(2);
        model.showMore(2);
        QCOMPARE(shown(2), manyLines);
        QVERIFY(!hasMore(2));
    }

    void composerDraftRules()
    {
        RecordingReceiver receiver;
        NoteInputState input;
        input.setReceiver(&receiver);
        QSignalSpy cleared(&input, &NoteInputState::textCleared);

        input.handleTextChanged(QStringLiteral("   \n "));
        QVERIFY(!input.canSend());
        QVERIFY(!input.submit());
        QVERIFY(receiver.drafts.isEmpty());

        input.handleTextChanged(QStringLiteral("  see www.example.com. "));
        QVERIFY(input.canSend());
        QCOMPARE(input.linkPreviewUrl(), QStringLiteral("https://www.example.com"));
        QVERIFY(input.submit());
        QCOMPARE(receiver.drafts.size(), 1);
        QCOMPARE(receiver.drafts.first().text, QStringLiteral("see www.example.com."));
        QCOMPARE(input.text(), QString());
        QCOMPARE(input.linkPreviewUrl(), QString());
        QCOMPARE(cleared.size(), 1);

        // A photo alone can be sent; while recording nothing can.
        QTemporaryDir dir;
        PlatformServices platform;
        platform.directories = std::make_shared<FakeDirectories>(dir.path());
        platform.recorders = std::make_shared<FakeAudioRecorderFactory>();
        AppServices services(platform);
        input.setServices(&services);
        input.setAttachment(NoteAttachment{NoteAttachmentType::Image, QStringLiteral("/p.jpg"), {}});
        QVERIFY(input.canSend());
        input.toggleRecording();
        QVERIFY(waitUntil([&] { return input.isRecording(); }));
        QVERIFY(!input.canSend());
        QVERIFY(!input.submit());
        input.cancelRecording();
        QVERIFY(waitUntil([&] { return !input.isRecording(); }));
        QVERIFY(input.submit());
        QCOMPARE(receiver.drafts.last().text, QString());
        QCOMPARE(receiver.drafts.last().attachment->path, QStringLiteral("/p.jpg"));
        QVERIFY(!input.hasAttachment());
    }

    void pickingAPhoto()
    {
        QTemporaryDir dir;
        PlatformServices platform;
        platform.directories = std::make_shared<FakeDirectories>(dir.path());
        auto selector = std::make_shared<ChoosingFileSelector>();
        platform.files = selector;
        AppServices services(platform);
        const QString source = QDir(dir.path()).filePath(QStringLiteral("Beach.JPG"));
        QImage(30, 20, QImage::Format_RGB32).save(source, "JPG");
        ToastModel *toasts = services.toasts();
        const int toastsBefore = toasts->rowCount();

        NoteInputState input;
        input.setServices(&services);
        selector->choice = source;
        input.pickImage();
        QVERIFY(waitUntil([&] { return input.hasAttachment(); }));
        QCOMPARE(selector->offered, (QStringList{"bmp", "gif", "jpeg", "jpg", "png"}));
        const QString first = input.attachmentPath();
        QVERIFY(first.endsWith(QStringLiteral(".JPG")) && first != source && QFile::exists(first));
        QCOMPARE(input.attachmentType(), int(NoteAttachmentType::Image));

        // Another photo replaces the draft's; the first copy stays on disk.
        input.pickImage();
        QVERIFY(waitUntil([&] { return input.attachmentPath() != first; }));
        QVERIFY(QFile::exists(first));

        // Cancelling changes nothing and says nothing.
        const QString second = input.attachmentPath();
        selector->choice.reset();
        input.pickImage();
        QTest::qWait(50);
        QCOMPARE(input.attachmentPath(), second);
        QCOMPARE(toasts->rowCount(), toastsBefore);

        // A file that cannot be copied keeps the earlier attachment and says so.
        selector->choice = QDir(dir.path()).filePath(QStringLiteral("vanished.png"));
        input.pickImage();
        QVERIFY(waitUntil([&] { return toasts->rowCount() > toastsBefore; }));
        QCOMPARE(toasts->data(toasts->index(toasts->rowCount() - 1), ToastModel::MessageRole).toString(),
            QStringLiteral("Unable to pick image."));
        QCOMPARE(input.attachmentPath(), second);
    }

    void composerFocusGoesOnlyToTheAttachedComposer()
    {
        NoteInputController controller;
        QSignalSpy requested(&controller, &NoteInputController::focusRequested);
        controller.focusComposer();
        QCOMPARE(requested.size(), 0);
        QObject composer;
        controller.attach(&composer);
        controller.focusComposer();
        QCOMPARE(requested.size(), 1);
        controller.detach(&composer);
        controller.focusComposer();
        QCOMPARE(requested.size(), 1);
    }

    void toastsLiveThreeSecondsEach()
    {
        qint64 now = 50'000;
        ToastModel model(nullptr, [&now] { return now; });
        ToastModel *toasts = &model;
        QAbstractItemModelTester tester(toasts, QAbstractItemModelTester::FailureReportingMode::QtTest);
        toasts->show(QStringLiteral("first"));
        now += 1000;
        toasts->show(QStringLiteral("second"), ToastModel::Kind::Failure);
        QCOMPARE(toasts->rowCount(), 2);
        now += 1999;
        toasts->removeExpired();
        QCOMPARE(toasts->rowCount(), 2);
        now += 1;
        toasts->removeExpired();
        QCOMPARE(toasts->rowCount(), 1);
        QCOMPARE(toasts->data(toasts->index(0), ToastModel::MessageRole).toString(), QStringLiteral("second"));
        QCOMPARE(
            toasts->data(toasts->index(0), ToastModel::KindRole).value<ToastModel::Kind>(), ToastModel::Kind::Failure);
        now += 999;
        toasts->removeExpired();
        QCOMPARE(toasts->rowCount(), 1);
        now += 1;
        toasts->removeExpired();
        QCOMPARE(toasts->rowCount(), 0);

        // On the real clock the model takes its toasts away by itself.
        ToastModel timed;
        timed.show(QStringLiteral("by itself"));
        QVERIFY(waitUntil([&] { return timed.rowCount() == 0; }, ToastModel::lifetimeMs + 2000));
    }

    void imageSizing_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<qreal>("maxHeight");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<qreal>("windowWidth");
        QTest::addColumn<QSizeF>("size");
        QTest::newRow("wide photo fits the width") << 400.0 << 320.0 << 2.0 << 800.0 << QSizeF(400, 200);
        QTest::newRow("tall photo meets the limit") << 400.0 << 320.0 << 0.5 << 800.0 << QSizeF(160, 320);
        QTest::newRow("no limit") << 300.0 << 0.0 << 0.5 << 800.0 << QSizeF(300, 600);
        QTest::newRow("unknown width, limited height") << 0.0 << 320.0 << 1.0 << 800.0 << QSizeF(320, 320);
        QTest::newRow("unknown width: the window's less margins") << 0.0 << 0.0 << 2.0 << 500.0 << QSizeF(468, 234);
        QTest::newRow("unknown width and window") << 0.0 << 0.0 << 2.0 << 0.0 << QSizeF(360, 180);
    }

    void imageSizing()
    {
        QFETCH(qreal, width);
        QFETCH(qreal, maxHeight);
        QFETCH(qreal, ratio);
        QFETCH(qreal, windowWidth);
        QFETCH(QSizeF, size);
        QCOMPARE(AttachmentImageState::fittedSize(width, maxHeight, ratio, windowWidth), size);
    }

    void imageLoadStatuses()
    {
        QTemporaryDir dir;
        const QString picture = QDir(dir.path()).filePath(QStringLiteral("p.png"));
        QImage(40, 20, QImage::Format_RGB32).save(picture);
        const QString notPicture = QDir(dir.path()).filePath(QStringLiteral("n.png"));
        QFile file(notPicture);
        file.open(QIODevice::WriteOnly);
        file.write("not a picture");
        file.close();

        QCOMPARE(AttachmentImageState::probe(picture).status, AttachmentImageState::Ready);
        QCOMPARE(AttachmentImageState::probe(picture).aspectRatio, 2.0);
        QCOMPARE(AttachmentImageState::probe(QDir(dir.path()).filePath(QStringLiteral("gone.png"))).status,
            AttachmentImageState::Missing);
        QCOMPARE(AttachmentImageState::probe(QStringLiteral("  ")).status, AttachmentImageState::Missing);
        QCOMPARE(AttachmentImageState::probe(notPicture).status, AttachmentImageState::Error);
        QCOMPARE(AttachmentImageState::placeholderHeight(320, 600), 320.0);
        QCOMPARE(AttachmentImageState::placeholderHeight(100, 600), 160.0);
        QCOMPARE(AttachmentImageState::placeholderHeight(0, 600), 210.0);
        QCOMPARE(AttachmentImageState::placeholderHeight(0, 0), 220.0);
    }

    // A phone stores a portrait photo sideways, with the turn it needs in its
    // EXIF orientation: the bubble and the preview draw it upright.
    void sidewaysPhotosAreDrawnUpright_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::newRow("turned right (6)") << 6;
        QTest::newRow("turned left (8)") << 8;
    }

    void sidewaysPhotosAreDrawnUpright()
    {
        QFETCH(int, orientation);
        QTemporaryDir dir;
        // Stored 400 x 200: red on the left, blue on the right. Turned right
        // (6), the red half is on top; turned left (8), at the bottom.
        QImage stored(400, 200, QImage::Format_RGB32);
        stored.fill(Qt::blue);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                stored.setPixelColor(x, y, Qt::red);
        QByteArray jpeg;
        {
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            QVERIFY(stored.save(&buffer, "JPG", 95));
        }
        // An APP1 segment with one tag, Orientation, right after the start of the image.
        QByteArray tiff("II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0", 18);
        tiff += char(orientation);
        tiff += QByteArray("\0\0\0\0\0\0", 6);
        const QByteArray exif = QByteArray("Exif\0\0", 6) + tiff;
        QByteArray app1("\xFF\xE1", 2);
        app1 += char((exif.size() + 2) >> 8);
        app1 += char((exif.size() + 2) & 0xFF);
        jpeg.insert(2, app1 + exif);
        const QString path = QDir(dir.path()).filePath(QStringLiteral("portrait.jpg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(jpeg);
        file.close();
        QImageReader check(path);
        check.setAutoTransform(true);
        QCOMPARE(check.read().size(), QSize(200, 400)); // the fixture is what a phone writes

        QmlScreen screen;
        const QByteArray qml = R"(
import QtQuick
import Quillery.Notes.Views
Item {
    property alias path: photo.path
    readonly property Item photo: photo
    readonly property var preview: photo.preview
    AttachmentImage { id: photo; width: 300; maxHeight: 320; borderRadius: 0 }
}
)";
        QVERIFY2(screen.show(
                     QUrl(QStringLiteral("qrc:/portrait.qml")), {{QStringLiteral("path"), path}}, QSize(800, 600), qml),
            qPrintable(screen.error()));
        QQuickItem *photo = qobject_cast<QQuickItem *>(screen.root()->property("photo").value<QObject *>());
        QVERIFY(waitUntil([&] { return photo->property("isShown").toBool() && photo->property("settled").toBool(); }));
        const QRectF shown = photo->property("pictureRect").toRectF();
        QVERIFY(shown.height() > shown.width()); // a portrait frame
        const QColor top = orientation == 6 ? QColor(Qt::red) : QColor(Qt::blue);
        const QColor bottom = orientation == 6 ? QColor(Qt::blue) : QColor(Qt::red);
        auto near = [](QColor a, QColor b) {
            return qAbs(a.red() - b.red()) < 60 && qAbs(a.green() - b.green()) < 60 && qAbs(a.blue() - b.blue()) < 60;
        };
        auto colourAt = [&](QQuickItem *item, QPointF at) {
            const QImage grabbed = screen.window()->grabWindow();
            const QPointF scene = item->mapToScene(at);
            return grabbed.pixelColor(scene.toPoint());
        };
        QVERIFY(waitUntil(
            [&] { return near(colourAt(photo, QPointF(shown.center().x(), shown.top() + shown.height() / 4)), top); }));
        QVERIFY(near(colourAt(photo, QPointF(shown.center().x(), shown.bottom() - shown.height() / 4)), bottom));

        // The full preview too.
        QObject *preview = screen.root()->property("preview").value<QObject *>();
        clickItem(itemsNamed(photo, QStringLiteral("Photo")).first());
        QVERIFY(waitUntil([&] { return preview->property("opened").toBool(); }));
        QQuickItem *overlay = screen.window()->contentItem();
        QVERIFY(waitUntil([&] {
            return near(colourAt(overlay, QPointF(400, 300 - 150)), top)
                && near(colourAt(overlay, QPointF(400, 300 + 150)), bottom);
        }));
    }

    void aPhotoShowsAndItsPreviewPansAndClosesOnlyOnTheBackdrop()
    {
        QTemporaryDir dir;
        // Characters a URL would take apart.
        const QString path = QDir(dir.path()).filePath(QStringLiteral("trip #1 at 50% zoom.png"));
        QImage picture(400, 200, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QVERIFY(picture.save(path));
        AttachmentImageState state;
        state.setPath(path);
        QCOMPARE(state.source().toLocalFile(), path);

        QmlScreen screen;
        const QByteArray qml = R"(
import QtQuick
import Quillery.Notes.Views
Item {
    property alias path: photo.path
    readonly property Item photo: photo
    readonly property var preview: photo.preview
    AttachmentImage { id: photo; width: 300; maxHeight: 320 }
}
)";
        QVERIFY2(
            screen.show(QUrl(QStringLiteral("qrc:/photo.qml")), {{QStringLiteral("path"), path}}, QSize(800, 600), qml),
            qPrintable(screen.error()));
        QQuickItem *photo = qobject_cast<QQuickItem *>(screen.root()->property("photo").value<QObject *>());
        QVERIFY(waitUntil([&] { return photo->property("isShown").toBool(); }));
        QCOMPARE(photo->height(), 150.0); // 300 wide at 2:1

        QObject *preview = screen.root()->property("preview").value<QObject *>();
        QVERIFY(preview && preview->property("zoom").isValid());
        clickItem(itemsNamed(photo, QStringLiteral("Photo")).first());
        QVERIFY(waitUntil([&] { return preview->property("opened").toBool(); }));

        // Control with the wheel zooms in, as a person would do it.
        auto wheel = [&](Qt::KeyboardModifiers modifiers) {
            const QPointF at(400, 300);
            QWheelEvent event(at, screen.window()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, modifiers,
                Qt::NoScrollPhase, false);
            QGuiApplication::sendEvent(screen.window(), &event);
        };
        wheel(Qt::ControlModifier);
        QVERIFY(waitUntil([&] { return preview->property("zoom").toReal() > 1.05; }));

        // Zoomed, a drag pans the picture and leaves the preview open.
        preview->setProperty("zoom", 3.0);
        QVERIFY(waitUntil([&] { return preview->property("pannedWidth").toReal() > 800; })); // the picture has loaded
        const qreal before = preview->property("contentX").toReal();
        QTest::mousePress(screen.window(), Qt::LeftButton, {}, QPoint(400, 300));
        for (int x = 390; x >= 200; x -= 10)
            QTest::mouseMove(screen.window(), QPoint(x, 300), 5);
        QTest::mouseRelease(screen.window(), Qt::LeftButton, {}, QPoint(200, 300), 5);
        QVERIFY(waitUntil([&] { return preview->property("contentX").toReal() > before + 50; }));
        QVERIFY(preview->property("opened").toBool());

        // A click on the picture keeps it; one beside it (the backdrop) closes it.
        preview->setProperty("zoom", 1.0);
        QTest::mouseClick(screen.window(), Qt::LeftButton, {}, QPoint(400, 300));
        QVERIFY(preview->property("opened").toBool()); // a tap closes at once, or not at all
        QTest::mouseClick(
            screen.window(), Qt::LeftButton, {}, QPoint(400, 20)); // above a 2:1 picture fitted to 800x600
        QVERIFY(waitUntil([&] { return !preview->property("opened").toBool(); }));
    }
};

QTEST_MAIN(TestNoteViews)
#include "tst_note_views.moc"
