// SPDX-License-Identifier: GPL-3.0-or-later
// The notes page's data and flows over a real store: the feed with its two
// views, and adding, deleting and editing a note with its file.
#include "features/notes/model/attachment_storage.h"
#include "features/notes/model/note_operations.h"
#include "features/notes/model/notes_dialogs.h"
#include "features/notes/notes_feed.h"
#include "tests/support/app_fixture.h"
#include "tests/support/test_support.h"

#include <QSignalSpy>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace quillery;
using namespace quillery::test;
using namespace std::chrono_literals;

namespace {

// Answers dialogs as the test says and remembers what was asked.
class ScriptedDialogs final : public NotesDialogs {
public:
    QCoro::Task<std::optional<bool>> confirmDeleteNote() override
    {
        ++confirmations;
        co_return std::optional<bool>(confirmAnswer); // a copy: QCoro moves what co_return names
    }
    QCoro::Task<std::optional<NoteEditorResult>> editNote(Note note, std::optional<NoteEditorRetry> retry) override
    {
        edited.append(note.id);
        retries.append(retry);
        if (onOpen)
            onOpen(int(retries.size()));
        if (!editorAnswers.isEmpty())
            co_return editorAnswers.takeFirst();
        co_return std::optional<NoteEditorResult>(editorAnswer);
    }

    std::optional<bool> confirmAnswer;
    std::optional<NoteEditorResult> editorAnswer;
    // Answered first, one per opening, before editorAnswer.
    QList<std::optional<NoteEditorResult>> editorAnswers;
    QList<std::optional<NoteEditorRetry>> retries;
    // Told of each opening, counted from 1, before it answers.
    std::function<void(int)> onOpen;
    int confirmations = 0;
    QList<qint64> edited;
};

QStringList contents(const QList<Note> &notes)
{
    QStringList texts;
    for (const Note &note : notes)
        texts.append(note.content);
    return texts;
}

// The texts of a list that holds all its rows, in its order.
QStringList contents(const NoteListModel *notes)
{
    QStringList texts;
    for (int row = 0; row < notes->rowCount(); ++row)
        texts.append(notes->noteAt(row).content);
    return texts;
}

} // namespace

class TestNotesFeed : public QObject {
    Q_OBJECT

private:
    QString storeImage(const QByteArray &bytes)
    {
        return await(m_app->attachments().saveImage(PickedFile::inMemory(bytes)));
    }

    NoteOperations operations() { return NoteOperations(m_db, m_app->attachments()); }

    // The page's add: the draft at the shown view, then the list that shows it.
    void add(NoteDraft draft)
    {
        await(operations().add(std::move(draft), NotePlace{m_feed->currentStackId(), std::nullopt}));
        await(m_feed->awaitFreshNotes());
    }
    void remove(ScriptedDialogs &dialogs, Note note)
    {
        await(operations().confirmAndRemove(dialogs, std::move(note)));
        await(m_feed->awaitFreshNotes());
    }
    void edit(ScriptedDialogs &dialogs, Note note)
    {
        await(
            operations().editInEditor(dialogs, m_feed.get(), std::move(note), NoteOperations::EditWrite::OnlyChanges));
        await(m_feed->awaitFreshNotes());
    }

private Q_SLOTS:
    void init()
    {
        m_app = std::make_unique<AppFixture>();
        m_db = &m_app->store();
        m_stackChanges = 0;
        m_notes = std::make_unique<NoteListModel>();
        m_feed = std::make_unique<NotesFeed>(m_db, m_notes.get());
        connect(m_feed.get(), &NotesFeed::stacksChanged, this, [this] { ++m_stackChanges; });
    }

    void cleanup()
    {
        m_feed.reset();
        m_notes.reset();
        m_app.reset();
    }

    void initializeLoadsBothListsAndFollowsThem()
    {
        const qint64 stack = await(m_db->createStack(QStringLiteral("Work")));
        await(m_db->addNote(QStringLiteral("first")));
        await(m_feed->initialize());
        QCOMPARE(contents(m_feed->notes()), QStringList{"first"});
        QCOMPARE(m_feed->stacks().size(), 1);
        QCOMPARE(m_feed->currentStackId(), std::nullopt);

        // A write elsewhere reaches both lists; only the stack list calls back.
        await(m_db->renameStack(stack, QStringLiteral("Renamed")));
        QVERIFY(waitUntil([&] { return m_stackChanges >= 1 && m_feed->stacks().first().name == "Renamed"; }));
        await(m_db->addNote(QStringLiteral("second")));
        // Shown by the time the writer goes on.
        QCOMPARE(contents(m_feed->notes()), (QStringList{"second", "first"}));
    }

    void aWriteDuringTheStartIsNotMissed()
    {
        // The start reads the list once and then follows it; a note written
        // while that read is on its way must still arrive.
        await(m_db->addNote(QStringLiteral("first")));
        NoteListModel notes;
        NotesFeed feed(m_db, &notes);
        auto starting = feed.initialize();
        await(m_db->addNote(QStringLiteral("written meanwhile")));
        await(std::move(starting));
        await(feed.awaitFreshNotes());
        QCOMPARE(contents(&notes), (QStringList{"written meanwhile", "first"}));
    }

    void addNoteTrims_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("only spaces") << "   \n\t " << QStringList{};
        QTest::newRow("word in white space") << "  \n word \n " << QStringList{"word"};
    }

    void addNoteTrims()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, stored);
        await(m_feed->initialize());
        add(NoteDraft{typed, std::nullopt});
        QCOMPARE(contents(m_feed->notes()), stored);
        QCOMPARE(contents(await(m_db->getAllNotesDesc())), stored);
    }

    void addNoteStoresTheAttachmentAndTheShownStack()
    {
        await(m_feed->initialize());
        const qint64 stack = await(m_db->createStack(QStringLiteral("Voice")));
        await(m_feed->showStack(stack));
        add(NoteDraft{QString(), NoteAttachment{NoteAttachmentType::Audio, QStringLiteral("/a/v.m4a"), 4999900us}});
        const Note voice = await(m_db->getAllNotesDesc()).first();
        QCOMPARE(voice.content, QString(""));
        QCOMPARE(voice.attachmentType, std::optional<QString>(QStringLiteral("audio")));
        QCOMPARE(voice.attachmentDurationMs, std::optional<qint64>(4999));
        QCOMPARE(voice.stackId, std::optional<qint64>(stack));
        QCOMPARE(m_feed->notes()->noteAt(0).id, voice.id); // in the list before the caller redraws

        await(m_feed->showTimeline());
        add(NoteDraft{
            QStringLiteral("loose"), NoteAttachment{NoteAttachmentType::Image, QStringLiteral("/a/p.png"), {}}});
        const Note photo = await(m_db->getAllNotesDesc()).first();
        QCOMPARE(photo.stackId, std::nullopt);
        QCOMPARE(photo.attachmentType, std::optional<QString>(QStringLiteral("image")));
        QCOMPARE(photo.attachmentDurationMs, std::nullopt);
    }

    void deleteAsksFirstAndRemovesTheFile_data()
    {
        QTest::addColumn<std::optional<bool>>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("confirmed") << std::optional<bool>(true) << true;
        QTest::newRow("cancelled") << std::optional<bool>(false) << false;
        QTest::newRow("dismissed") << std::optional<bool>() << false;
    }

    void deleteAsksFirstAndRemovesTheFile()
    {
        QFETCH(std::optional<bool>, answer);
        QFETCH(bool, deleted);
        await(m_feed->initialize());
        const QString image = storeImage("png");
        const qint64 id = await(m_db->addNote(QStringLiteral("photo"), {QStringLiteral("image"), image, {}, {}, {}}));
        const Note note = await(m_db->getThread(id)).first();

        ScriptedDialogs dialogs;
        dialogs.confirmAnswer = answer;
        remove(dialogs, note);
        QCOMPARE(dialogs.confirmations, 1);
        QCOMPARE(await(m_db->getAllNotesDesc()).isEmpty(), deleted);
        QCOMPARE(QFile::exists(image), !deleted);
        QCOMPARE(m_feed->notes()->rowCount() == 0, deleted);
    }

    void deletingAParentLeavesTheRepliesFiles()
    {
        await(m_feed->initialize());
        const QString image = storeImage("reply photo");
        const qint64 parent = await(m_db->addNote(QStringLiteral("parent")));
        await(m_db->addNote(QString(), {QStringLiteral("image"), image, {}, {}, parent}));
        ScriptedDialogs dialogs;
        dialogs.confirmAnswer = true;
        remove(dialogs, await(m_db->getThread(parent)).first());
        QVERIFY(await(m_db->getAllNotesDesc()).isEmpty());
        QVERIFY(QFile::exists(image));
    }

    void editWritesOnlyRealChanges()
    {
        await(m_feed->initialize());
        const QString image = storeImage("kept");
        const qint64 stack = await(m_db->createStack(QStringLiteral("S")));
        const qint64 id = await(m_db->addNote(QStringLiteral("text"), {QStringLiteral("image"), image, {}, stack, {}}));
        const Note note = await(m_db->getThread(id)).first();
        ScriptedDialogs dialogs;

        // Closed without saving, or only surrounding spaces changed: nothing written.
        edit(dialogs, note);
        dialogs.editorAnswer = NoteEditorResult{QStringLiteral("  text \n"), false};
        edit(dialogs, note);
        QCOMPARE(await(m_db->getThread(id)).first(), note);

        // Attachment removed, text unchanged: columns cleared, file deleted.
        dialogs.editorAnswer = NoteEditorResult{QStringLiteral("text"), true};
        edit(dialogs, note);
        Note edited = await(m_db->getThread(id)).first();
        QVERIFY(!edited.attachmentType && !edited.attachmentPath && !edited.attachmentDurationMs);
        QCOMPARE(edited.stackId, std::optional<qint64>(stack));
        QVERIFY(!QFile::exists(image));

        // New text, trimmed.
        dialogs.editorAnswer = NoteEditorResult{QStringLiteral(" new words "), false};
        edit(dialogs, edited);
        QCOMPARE(await(m_db->getThread(id)).first().content, QStringLiteral("new words"));
        QCOMPARE(dialogs.edited.size(), 4);
    }

    // A save the store refuses opens the editor again over the typed text
    // and the failure; closed then, nothing is written, and once the store
    // takes writes again the same text is saved.
    void aFailedSaveReopensTheEditorWithTheTypedText()
    {
        await(m_feed->initialize());
        const qint64 id = await(m_db->addNote(QStringLiteral("before")));
        const Note note = await(m_db->getThread(id)).first();
        await(m_db->write<int>(NotesTable, [](sqlite::Connection &c) {
            c.exec("CREATE TRIGGER refuse_edits BEFORE UPDATE ON notes BEGIN SELECT RAISE(FAIL, 'disk is full'); END;");
            return 0;
        }));
        ScriptedDialogs dialogs;
        dialogs.editorAnswers = {NoteEditorResult{QStringLiteral("typed with care"), false}, std::nullopt};
        QVERIFY(!await(operations().editInEditor(dialogs, m_feed.get(), note, NoteOperations::EditWrite::Always)));
        QCOMPARE(dialogs.retries.size(), 2);
        QVERIFY(!dialogs.retries.first());
        QVERIFY(dialogs.retries.last());
        QCOMPARE(dialogs.retries.last()->typed.content, QStringLiteral("typed with care"));
        QVERIFY(dialogs.retries.last()->failure);
        QCOMPARE(await(m_db->getThread(id)).first().content, QStringLiteral("before"));

        // Saved on the second try: the store writes again by the time the
        // reopened editor is answered.
        dialogs.retries.clear();
        dialogs.editorAnswer = NoteEditorResult{QStringLiteral("typed with care"), false};
        dialogs.onOpen = [this](int opening) {
            if (opening == 2)
                m_db->write<int>(NotesTable, [](sqlite::Connection &c) {
                    c.exec("DROP TRIGGER refuse_edits;");
                    return 0;
                });
        };
        QVERIFY(await(operations().editInEditor(dialogs, m_feed.get(), note, NoteOperations::EditWrite::Always)));
        QCOMPARE(dialogs.retries.size(), 2);
        QCOMPARE(await(m_db->getThread(id)).first().content, QStringLiteral("typed with care"));
    }

    void switchingKeepsTheOldListUntilTheNewOneArrives()
    {
        const qint64 stack = await(m_db->createStack(QStringLiteral("S")));
        await(m_db->addNote(QStringLiteral("loose")));
        AppDatabase::NoteFields stacked;
        stacked.stackId = stack;
        await(m_db->addNote(QStringLiteral("stacked"), stacked));
        await(m_feed->initialize());
        QCOMPARE(m_feed->notes()->rowCount(), 2);

        auto switching = m_feed->showStack(stack);
        QCOMPARE(m_feed->currentStackId(), std::optional<qint64>(stack));
        QCOMPARE(m_feed->notes()->rowCount(), 2); // not cleared
        await(std::move(switching));
        QCOMPARE(contents(m_feed->notes()), QStringList{"stacked"});

        // The stack's list follows the stack: a note moved out leaves it.
        const qint64 stackedId = m_feed->notes()->noteAt(0).id;
        await(m_db->moveNoteToStack(stackedId, std::nullopt));
        await(m_feed->awaitFreshNotes());
        QCOMPARE(m_feed->notes()->rowCount(), 0);
    }

    void nothingChangesAfterDispose()
    {
        await(m_feed->initialize());
        const int stackChanges = m_stackChanges;
        m_feed->dispose();
        await(m_db->createStack(QStringLiteral("late")));
        await(m_db->addNote(QStringLiteral("late")));
        await(m_db->hasAnyNotes()); // every run those writes could start has answered by now
        QCOMPARE(m_stackChanges, stackChanges);
    }

private:
    std::unique_ptr<AppFixture> m_app;
    AppDatabase *m_db = nullptr;
    std::unique_ptr<NoteListModel> m_notes;
    std::unique_ptr<NotesFeed> m_feed;
    int m_stackChanges = 0;
};

QTEST_GUILESS_MAIN(TestNotesFeed)
#include "tst_notes_feed.moc"
