// SPDX-License-Identifier: GPL-3.0-or-later
// Pages that close half-way through an action: while its dialog (or the page
// it opened) is up, and while its write is on its way to the store. Nothing
// may crash, and what the user committed to is written exactly once, with its
// attachment file, while what they never confirmed is not written at all.
#include "chrome/navigator.h"
#include "chrome/toast_model.h"
#include "data/local/app_database.h"
#include "data/local/sqlite_connection.h"
#include "features/notes/dialogs/stack_selection.h"
#include "features/notes/model/attachment_storage.h"
#include "features/notes/notes_page_state.h"
#include "features/notes/thread/thread_view_state.h"
#include "features/notes/dialogs/notes_dialog_presenter.h"
#include "tests/support/app_fixture.h"
#include "tests/support/test_support.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

using namespace quillery;
using namespace quillery::test;

namespace {

// Keeps the store's worker busy with a job of its own until released, so a
// write the page sends meanwhile waits in line: it is "in flight" for as long
// as the test wants.
class WorkerHold {
public:
    explicit WorkerHold(AppDatabase &db)
        : m_gate(std::make_shared<QSemaphore>())
    {
        m_job.emplace(db.read<int>([gate = m_gate](sqlite::Connection &) {
            gate->acquire();
            return 0;
        }));
    }
    ~WorkerHold() { release(); }

    void release()
    {
        if (!m_released)
            m_gate->release();
        m_released = true;
    }

private:
    std::shared_ptr<QSemaphore> m_gate;
    std::optional<QCoro::Task<int>> m_job;
    bool m_released = false;
};

} // namespace

class TestPageLifetime : public QObject {
    Q_OBJECT

private:
    QList<Note> notes() { return await(m_db->getAllNotesDesc()); }
    std::optional<Note> note(qint64 id)
    {
        for (const Note &n : notes())
            if (n.id == id)
                return n;
        return std::nullopt;
    }
    QList<NoteStack> stacks() { return await(m_db->getAllStacks()); }

    // The notes page's state as its QML creates it, loaded.
    std::unique_ptr<NotesPageState> openNotesPage()
    {
        auto page = std::make_unique<NotesPageState>();
        page->setServices(&m_app->services());
        page->setDatabase(m_db);
        if (!waitUntil([&] { return page->loaded() && page->stacks()->rowCount() == int(stacks().size()); }))
            return nullptr;
        return page;
    }
    std::unique_ptr<ThreadViewState> openThread(qint64 rootId)
    {
        auto thread = std::make_unique<ThreadViewState>();
        thread->setServices(&m_app->services());
        thread->setDatabase(m_db);
        thread->setNoteId(rootId);
        thread->componentComplete();
        if (!waitUntil([&] { return !thread->isLoading(); }))
            return nullptr;
        return thread;
    }

    // The dialogs the presenter asks for from now on, unanswered.
    void collectDialogs(DialogPresenter *presenter)
    {
        m_dialogs.clear();
        QObject::connect(presenter, &DialogPresenter::requested, this,
            [this](DialogRequest *request) { m_dialogs.append(request); });
    }
    DialogRequest *dialog(int kind)
    {
        if (!waitUntil([&] { return !m_dialogs.isEmpty() && m_dialogs.last() && m_dialogs.last()->kind() == kind; }))
            return nullptr;
        return m_dialogs.last();
    }
    // Answers the dialog and lets its caller resume (one queued call), so the
    // write it sends next is on its way when this returns.
    static void answer(DialogRequest *request, const QVariant &value)
    {
        request->finish(value);
        QCoreApplication::processEvents();
    }

    // Starts an action of the page and waits for its dialog, then closes the
    // page: with the dialog still open, or once its answer has sent the
    // write on its way (held at the store until the page is gone).
    template <class Page>
    bool closeDuringDialog(std::unique_ptr<Page> &page, const std::function<void()> &start, int kind,
        const QVariant &reply, bool whileWriting)
    {
        collectDialogs(page->dialogs());
        start();
        DialogRequest *request = dialog(kind);
        if (!request)
            return false;
        WorkerHold hold(*m_db);
        if (whileWriting)
            answer(request, reply);
        page.reset();
        hold.release();
        return true;
    }

private Q_SLOTS:
    void init()
    {
        m_app = std::make_unique<AppFixture>();
        m_db = &m_app->store();
        m_pageRequests.clear();
        m_navigation = QObject::connect(m_app->services().navigator(), &Navigator::openRequested, this,
            [this](PageRequest *request) { m_pageRequests.append(request); });
    }

    void cleanup()
    {
        QObject::disconnect(m_navigation);
        for (PageRequest *request : m_app->services().navigator()->pending())
            request->finish();
        m_db = nullptr;
        m_app.reset();
    }

    // A thread whose note cannot be read says so in the user's words, not
    // in the store's own message.
    void aThreadThatCannotLoadSaysWhyInWords()
    {
        const qint64 root = await(m_db->addNote(QStringLiteral("root")));
        await(m_db->write<int>(NotesTable, [](sqlite::Connection &c) {
            c.exec("ALTER TABLE \"notes\" RENAME TO \"notes_away\";");
            return 0;
        }));
        QSignalSpy toasts(m_app->services().toasts(), &QAbstractItemModel::rowsInserted);
        const auto thread = openThread(root);
        QVERIFY(thread);
        QVERIFY(waitUntil([&] { return !toasts.isEmpty(); }));
        QCOMPARE(
            m_app->services().toasts()->index(toasts.last().at(1).toInt()).data(ToastModel::MessageRole).toString(),
            QStringLiteral("The notes database could not complete that action."));
    }

    void closingHalfWay_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("whileWriting"); // false: while its dialog or page is up

        for (const char *action : {"delete note", "rename stack", "move note", "move note into a new stack",
                 "reply from the notes page", "reply in the thread", "delete reply"}) {
            QTest::addRow("%s, dialog open", action) << QString::fromLatin1(action) << false;
            QTest::addRow("%s, write in flight", action) << QString::fromLatin1(action) << true;
        }
    }

    void closingHalfWay()
    {
        QFETCH(QString, action);
        QFETCH(bool, whileWriting);
        QSignalSpy toasts(m_app->services().toasts(), &QAbstractItemModel::rowsInserted);

        if (action == QLatin1String("delete note")) {
            const QString image = await(m_app->attachments().saveImage(PickedFile::inMemory("png")));
            const qint64 id
                = await(m_db->addNote(QStringLiteral("photo"), {QStringLiteral("image"), image, {}, {}, {}}));
            auto page = openNotesPage();
            QVERIFY(page && page->notes()->rowCount() == 1);
            QVERIFY(closeDuringDialog(
                page, [&] { page->deleteNote(id); }, DialogPresenter::Confirm, true, whileWriting));
            // Confirmed: the row and its file are gone; never confirmed: both stay.
            QCOMPARE(note(id).has_value(), !whileWriting);
            QCOMPARE(QFile::exists(image), !whileWriting);
        } else if (action == QLatin1String("rename stack")) {
            const qint64 id = await(m_db->createStack(QStringLiteral("Work")));
            auto page = openNotesPage();
            QVERIFY(page);
            QVERIFY(closeDuringDialog(
                page, [&] { page->promptRenameStack(id); }, NotesDialogPresenter::RenameStack, QStringLiteral("Office"),
                whileWriting));
            QCOMPARE(stacks().size(), 1);
            QCOMPARE(stacks().first().name, whileWriting ? QStringLiteral("Office") : QStringLiteral("Work"));
        } else if (action == QLatin1String("move note")) {
            const qint64 noteId = await(m_db->addNote(QStringLiteral("to file")));
            const qint64 stackId = await(m_db->createStack(QStringLiteral("Archive")));
            auto page = openNotesPage();
            QVERIFY(page && page->notes()->rowCount() == 1);
            QVERIFY(closeDuringDialog(
                page, [&] { page->moveNote(noteId); }, NotesDialogPresenter::StackPicker,
                StackSelection::stack(stackId).toVariant(), whileWriting));
            QCOMPARE(note(noteId)->stackId, whileWriting ? std::optional<qint64>(stackId) : std::nullopt);
        } else if (action == QLatin1String("move note into a new stack")) {
            const qint64 noteId = await(m_db->addNote(QStringLiteral("to file")));
            auto page = openNotesPage();
            QVERIFY(page && page->notes()->rowCount() == 1);
            // The picker asks for a new stack, whose name dialog is the one open.
            const auto pickNew = [&] {
                page->moveNote(noteId);
                if (DialogRequest *picker = dialog(NotesDialogPresenter::StackPicker))
                    answer(picker, StackSelection::createNew().toVariant());
            };
            QVERIFY(closeDuringDialog(
                page, pickNew, NotesDialogPresenter::NewStack, QStringLiteral("Fresh"), whileWriting));
            // Named: the stack is made once and the note goes into it, page or no page.
            QCOMPARE(stacks().size(), whileWriting ? 1 : 0);
            const std::optional<qint64> fresh
                = whileWriting ? std::optional<qint64>(stacks().first().id) : std::nullopt;
            QVERIFY(waitUntil([&] { return note(noteId)->stackId == fresh; }));
        } else if (action == QLatin1String("reply from the notes page")) {
            const qint64 rootId = await(m_db->addNote(QStringLiteral("root")));
            auto page = openNotesPage();
            QVERIFY(page && page->notes()->rowCount() == 1);
            page->replyToNote(rootId);
            QVERIFY(waitUntil([&] { return !m_pageRequests.isEmpty() && m_pageRequests.last(); }));
            QPointer<PageRequest> threadPage = m_pageRequests.last();
            QCOMPARE(threadPage->route(), QStringLiteral("thread"));
            QCOMPARE(threadPage->args().value(QStringLiteral("noteId")).toLongLong(), rootId);
            // The thread page stays up while the notes page below it goes;
            // the reply written there lands once.
            auto thread = openThread(rootId);
            QVERIFY(thread);
            WorkerHold hold(*m_db);
            if (whileWriting)
                thread->storeDraft(NoteDraft{QStringLiteral("answer"), std::nullopt});
            page.reset();
            threadPage->finish(); // the thread page closes after its opener is gone
            hold.release();
            QVERIFY(waitUntil([&] { return !thread->isBusy(); }));
            QCOMPARE(notes().size(), whileWriting ? 2 : 1);
        } else if (action == QLatin1String("reply in the thread")) {
            const qint64 rootId = await(m_db->addNote(QStringLiteral("root")));
            auto thread = openThread(rootId);
            QVERIFY(thread);
            WorkerHold hold(*m_db);
            if (whileWriting)
                thread->storeDraft(NoteDraft{QStringLiteral("  answer  "), std::nullopt});
            thread.reset();
            hold.release();
            const QList<Note> replies = await(m_db->getReplies(rootId));
            QCOMPARE(notes().size(), whileWriting ? 2 : 1);
            QCOMPARE(replies.size(), whileWriting ? 1 : 0);
            if (whileWriting)
                QCOMPARE(replies.first().content, QStringLiteral("answer"));
        } else if (action == QLatin1String("delete reply")) {
            const qint64 rootId = await(m_db->addNote(QStringLiteral("root")));
            const QString image = await(m_app->attachments().saveImage(PickedFile::inMemory("png")));
            const qint64 replyId = await(m_db->addNote(QString(), {QStringLiteral("image"), image, {}, {}, rootId}));
            auto thread = openThread(rootId);
            QVERIFY(thread && thread->replyCount() == 1);
            QVERIFY(closeDuringDialog(
                thread, [&] { thread->deleteNote(replyId); }, NotesDialogPresenter::DeleteNote, true, whileWriting));
            QCOMPARE(note(replyId).has_value(), !whileWriting);
            QCOMPARE(QFile::exists(image), !whileWriting);
            QVERIFY(note(rootId).has_value());
        } else {
            QFAIL("unknown action");
        }

        // A page that is gone says nothing: no toast for it, whatever happened.
        await(m_db->hasAnyNotes()); // everything the closed page sent has come back
        QCOMPARE(toasts.size(), 0);
    }

private:
    std::unique_ptr<AppFixture> m_app;
    AppDatabase *m_db = nullptr;
    QList<QPointer<DialogRequest>> m_dialogs;
    QList<QPointer<PageRequest>> m_pageRequests;
    QMetaObject::Connection m_navigation;
};

QTEST_GUILESS_MAIN(TestPageLifetime)
#include "tst_page_lifetime.moc"
