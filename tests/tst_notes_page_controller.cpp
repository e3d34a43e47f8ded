// SPDX-License-Identifier: GPL-3.0-or-later
// The notes page controller over a real store: drafts, deletion, editing and
// the two views.
#include "features/notes/dialogs/notes_dialogs.h"
#include "features/notes/model/attachment_storage.h"
#include "features/notes/notes_page_controller.h"
#include "platform/haptics.h"
#include "platform/service_registry.h"
#include "tests/support/counting_haptics.h"
#include "tests/support/notes_services.h"
#include "tests/support/test_support.h"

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
    // Records the request before answering, so a refused dialog still shows up in confirmations.
    // Title, message and both labels are joined with '|', which lets a single string comparison
    // check the whole dialog.
    QCoro::Task<std::optional<bool>> confirm(ConfirmDialogRequest request) override
    {
        confirmations.append(request.title + QLatin1Char('|') + request.message + QLatin1Char('|')
                             + request.confirmLabel + QLatin1Char('|') + request.cancelLabel
                             + (request.isDestructive ? QStringLiteral("|destructive") : QString()));
        co_return std::optional<bool>(confirmAnswer); // a copy: QCoro moves what co_return names
    }
    // Keeps just the note's id. The same editorAnswer is returned for repeated calls until the
    // test replaces it.
    QCoro::Task<std::optional<NoteEditorResult>> editNote(Note note) override
    {
        edited.append(note.id);
        co_return std::optional<NoteEditorResult>(editorAnswer);
    }

    // Empty by default, which stands for a dialog closed without a choice; false stands for the
    // Cancel button.
    std::optional<bool> confirmAnswer;
    // Empty means the editor was closed without saving. In a result, the text comes first and the
    // flag after it says that the attachment was removed.
    std::optional<NoteEditorResult> editorAnswer;
    QStringList confirmations;
    QList<qint64> edited;
};

// Keeps the order of the list, so comparing the result checks the sorting as well as the texts.
QStringList contents(const QList<Note> &notes)
{
    QStringList texts;
    for (const Note &note : notes)
        texts.append(note.content);
    return texts;
}

} // namespace

// Runs the controller against a real store in a temporary folder. Tests call initialize()
// themselves, so they can write rows before the start. Results that belong to a finished task are
// compared right after await(); changes that arrive through the live queries need waitUntil().
class TestNotesPageController : public QObject {
    Q_OBJECT

private:
    // Puts a real file into the attachment storage and returns its path. Tests store that path in
    // a note and later look for the file with QFile::exists.
    QString storeImage(const QByteArray &bytes)
    {
        return await(AttachmentStorage::saveImage(PickedFile::inMemory(bytes)));
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, so no rows, taps or counts
    // carry over. The folder has to come first, because the services and the store take its path.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_haptics = provideNotesServices(m_dir->path());
        m_db = openStoreIn(m_dir->path());
        m_stackChanges = 0;
        // The controller gets a raw pointer to the store, so the store must outlive it. The
        // callback passed here counts changes of the stack list; no callback for the note list is
        // given.
        m_controller = std::make_unique<NotesPageController>(m_db.get(), [this] { ++m_stackChanges; });
    }

    // The controller goes first because it points into the store. The folder stays until the next
    // init() replaces it, by which time the store is gone.
    void cleanup()
    {
        m_controller.reset();
        m_db.reset();
    }

    void initializeLoadsBothListsAndFollowsThem()
    {
        const qint64 stack = await(m_db->createStack(QStringLiteral("Work")));
        await(m_db->addNote(QStringLiteral("first")));
        await(m_controller->initialize());
        QCOMPARE(contents(m_controller->notes()), QStringList{"first"});
        QCOMPARE(m_controller->stacks().size(), 1);
        // No current stack means that the timeline is shown.
        QCOMPARE(m_controller->currentStackId(), std::nullopt);

        // A write elsewhere reaches both lists; only the stack list calls back.
        await(m_db->renameStack(stack, QStringLiteral("Renamed")));
        // The count may already have risen during the start, so the new name is what proves that
        // the rename arrived.
        QVERIFY(waitUntil([&] { return m_stackChanges >= 1 && m_controller->stacks().first().name == "Renamed"; }));
        await(m_db->addNote(QStringLiteral("second")));
        QVERIFY(waitUntil([&] { return m_controller->notes().size() == 2; }));
    }

    void aWriteDuringTheStartIsNotMissed()
    {
        // The start reads the list once and then follows it; a note written
        // after that read and before the following begins must still arrive.
        await(m_db->addNote(QStringLiteral("first")));
        bool wrote = false;
        // The third argument is called when the note list changes. Here it serves as a hook into
        // the middle of initialize().
        NotesPageController controller(m_db.get(), {}, [&] {
            // std::exchange returns the old value, so the write happens on the first call alone.
            // Without the flag, the change caused by this note would write another one, and so on.
            if (!std::exchange(wrote, true))
                m_db->addNote(QStringLiteral("written meanwhile")); // not awaited: the start goes on
        });
        await(controller.initialize());
        // Had the callback not run during the start, the test would not have covered the gap it is
        // about.
        QVERIFY(wrote);
        QVERIFY(waitUntil([&] { return controller.notes().size() == 2; }));
        // Newest first, so the later note leads.
        QCOMPARE(contents(controller.notes()), (QStringList{"written meanwhile", "first"}));
    }

    void addNoteTrimsAndTaps_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<int>("taps");
        // The text trims to nothing and there is no attachment, so no note is stored and no tap is
        // felt.
        QTest::newRow("only spaces") << "   \n\t " << QStringList{} << 0;
        QTest::newRow("word in white space") << "  \n word \n " << QStringList{"word"} << 1;
    }

    void addNoteTrimsAndTaps()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, stored);
        QFETCH(int, taps);
        await(m_controller->initialize());
        await(m_controller->addNote(NoteDraft{typed, std::nullopt}));
        // Compared without waiting: addNote() has to bring its own list up to date before its task
        // ends. The next check asks the store for the same result.
        QCOMPARE(contents(m_controller->notes()), stored);
        QCOMPARE(contents(await(m_db->getAllNotesDesc())), stored);
        QCOMPARE(m_haptics->taps, taps);
    }

    void addNoteStoresTheAttachmentAndTheShownStack()
    {
        await(m_controller->initialize());
        const qint64 stack = await(m_db->createStack(QStringLiteral("Voice")));
        await(m_controller->switchToStack(stack));
        // The text is empty, yet the note is stored, because an attachment is enough. The length
        // of 4999900 microseconds is 4999.9 ms and is cut to whole milliseconds, so 4999 is
        // expected below and not 5000.
        await(m_controller->addNote(NoteDraft{QString(), NoteAttachment{NoteAttachmentType::audio,
                                                                        QStringLiteral("/a/v.m4a"), 4999900us}}));
        // The list is sorted newest first, so first() is the note just added.
        const Note voice = await(m_db->getAllNotesDesc()).first();
        QCOMPARE(voice.content, QString(""));
        QCOMPARE(voice.attachmentType, std::optional<QString>(QStringLiteral("audio")));
        QCOMPARE(voice.attachmentDurationMs, std::optional<qint64>(4999));
        QCOMPARE(voice.stackId, std::optional<qint64>(stack));
        QCOMPARE(m_controller->notes().first().id, voice.id); // in the list before the caller redraws

        await(m_controller->switchToTimeline());
        await(m_controller->addNote(NoteDraft{QStringLiteral("loose"), NoteAttachment{NoteAttachmentType::image,
                                                                                      QStringLiteral("/a/p.png"), {}}}));
        const Note photo = await(m_db->getAllNotesDesc()).first();
        // The controller is back on the timeline, so the new note belongs to no stack.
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
        // Closing the dialog without a choice counts as a refusal.
        QTest::newRow("dismissed") << std::optional<bool>() << false;
    }

    void deleteAsksFirstAndRemovesTheFile()
    {
        QFETCH(std::optional<bool>, answer);
        QFETCH(bool, deleted);
        await(m_controller->initialize());
        const QString image = storeImage("png");
        // In the braces come the attachment's type and path; the fourth value is the stack and the
        // fifth the note replied to.
        const qint64 id = await(m_db->addNote(QStringLiteral("photo"), {QStringLiteral("image"), image, {}, {}, {}}));
        const Note note = await(m_db->getThread(id)).first();

        ScriptedDialogs dialogs;
        dialogs.confirmAnswer = answer;
        await(m_controller->deleteNote(&dialogs, note));
        QCOMPARE(dialogs.confirmations,
                 QStringList{"Delete Note|The note and any attachments will be permanently removed.|Delete|Cancel|"
                             "destructive"});
        QCOMPARE(await(m_db->getAllNotesDesc()).isEmpty(), deleted);
        // Row and file share one fate: both are gone after a confirmation, and both are still
        // there otherwise.
        QCOMPARE(QFile::exists(image), !deleted);
        QCOMPARE(m_controller->notes().isEmpty(), deleted);
    }

    void deletingAParentLeavesTheRepliesFiles()
    {
        await(m_controller->initialize());
        const QString image = storeImage("reply photo");
        const qint64 parent = await(m_db->addNote(QStringLiteral("parent")));
        // The image belongs to the reply, while the parent has no attachment of its own.
        await(m_db->addNote(QString(), {QStringLiteral("image"), image, {}, {}, parent}));
        ScriptedDialogs dialogs;
        dialogs.confirmAnswer = true;
        await(m_controller->deleteNote(&dialogs, await(m_db->getThread(parent)).first()));
        QVERIFY(await(m_db->getAllNotesDesc()).isEmpty());
        QVERIFY(QFile::exists(image));
    }

    void editWritesOnlyRealChanges()
    {
        await(m_controller->initialize());
        const QString image = storeImage("kept");
        const qint64 stack = await(m_db->createStack(QStringLiteral("S")));
        const qint64 id = await(m_db->addNote(QStringLiteral("text"), {QStringLiteral("image"), image, {}, stack, {}}));
        const Note note = await(m_db->getThread(id)).first();
        ScriptedDialogs dialogs;

        // Closed without saving, or only surrounding spaces changed: nothing written.
        await(m_controller->editNote(&dialogs, note));
        // Trims to "text", which equals the stored content, and the attachment is kept.
        dialogs.editorAnswer = NoteEditorResult{QStringLiteral("  text \n"), false};
        await(m_controller->editNote(&dialogs, note));
        // Compares the whole note, so a change in another column would be noticed too.
        QCOMPARE(await(m_db->getThread(id)).first(), note);

        // Attachment removed, text unchanged: columns cleared, file deleted.
        dialogs.editorAnswer = NoteEditorResult{QStringLiteral("text"), true};
        await(m_controller->editNote(&dialogs, note));
        Note edited = await(m_db->getThread(id)).first();
        QVERIFY(!edited.attachmentType && !edited.attachmentPath && !edited.attachmentDurationMs);
        // Removing the attachment must not take the note out of its stack.
        QCOMPARE(edited.stackId, std::optional<qint64>(stack));
        QVERIFY(!QFile::exists(image));

        // New text, trimmed.
        dialogs.editorAnswer = NoteEditorResult{QStringLiteral(" new words "), false};
        // Passes the row read back from the store, because the older copy still names the removed
        // attachment.
        await(m_controller->editNote(&dialogs, edited));
        QCOMPARE(await(m_db->getThread(id)).first().content, QStringLiteral("new words"));
        // The editor was opened four times, including the two rounds that wrote nothing.
        QCOMPARE(dialogs.edited.size(), 4);
    }

    void switchingKeepsTheOldListUntilTheNewOneArrives()
    {
        const qint64 stack = await(m_db->createStack(QStringLiteral("S")));
        await(m_db->addNote(QStringLiteral("loose")));
        await(m_db->addNote(QStringLiteral("stacked"), {{}, {}, {}, stack, {}}));
        await(m_controller->initialize());
        // The timeline also lists notes that are in a stack, so both count.
        QCOMPARE(m_controller->notes().size(), 2);

        await(m_controller->switchToStack(stack));
        QCOMPARE(m_controller->currentStackId(), std::optional<qint64>(stack));
        // The switch has been awaited, but the stack's own list comes later through the live
        // query. Keeping the old rows avoids an empty view in between.
        QCOMPARE(m_controller->notes().size(), 2); // not cleared
        QVERIFY(waitUntil([&] { return m_controller->notes().size() == 1; }));
        QCOMPARE(contents(m_controller->notes()), QStringList{"stacked"});

        // Switching to the view already shown changes nothing.
        int notesChanges = 0;
        // A second controller on the same store, with a callback that counts changes of its note
        // list.
        NotesPageController counted(m_db.get(), {}, [&] { ++notesChanges; });
        await(counted.initialize());
        await(m_db->hasAnyNotes()); // any run the start asked for has answered by now
        QCOMPARE(notesChanges, 1); // the start reads the list once, not again for the live query
        const int before = notesChanges;
        await(counted.switchToTimeline());
        await(m_db->hasAnyNotes()); // the store answers in order: a run asked for by now has been delivered
        QCOMPARE(notesChanges, before);
    }

    void nothingChangesAfterDispose()
    {
        await(m_controller->initialize());
        const int stackChanges = m_stackChanges;
        // From here on, writes to the store must reach neither the lists nor the callbacks.
        m_controller->dispose();
        await(m_db->createStack(QStringLiteral("late")));
        await(m_db->addNote(QStringLiteral("late")));
        await(m_db->hasAnyNotes()); // every run those writes could start has answered by now
        QCOMPARE(m_stackChanges, stackChanges);
        // The list was empty at the start, so the late note would show up here.
        QVERIFY(m_controller->notes().isEmpty());
    }

private:
    // Declared first and therefore destroyed last, after the store whose files it holds.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::shared_ptr<CountingHaptics> m_haptics;
    std::unique_ptr<AppDatabase> m_db;
    std::unique_ptr<NotesPageController> m_controller;
    int m_stackChanges = 0;
};

// These tests open no window, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TestNotesPageController)
#include "tst_notes_page_controller.moc"
