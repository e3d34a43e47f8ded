// SPDX-License-Identifier: GPL-3.0-or-later
// What every screen leans on: the toast text chosen from a failure's kind,
// the action runner, and the navigator that opens pages and waits for them.
#include "chrome/action_runner.h"
#include "chrome/dialog_presenter.h"
#include "platform/pending_answer.h"
#include "chrome/navigator.h"
#include "chrome/toast_model.h"
#include "chrome/user_message.h"
#include "data/local/app_database.h"
#include "data/local/database_error.h"
#include "data/local/invalid_data_error.h"
#include "data/local/json_format_error.h"
#include "features/notes/model/attachment_storage.h"
#include "platform/directories.h"
#include "platform/preferences.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <stdexcept>

using namespace quillery;
using namespace quillery::test;

namespace {

// The messages the toasts showed while the spy looked.
QStringList toastsShown(ToastModel *toasts, const QSignalSpy &inserted)
{
    QStringList texts;
    for (const QList<QVariant> &arguments : inserted) {
        for (int row = arguments.at(1).toInt(); row <= arguments.at(2).toInt(); ++row)
            texts.append(toasts->index(row).data(ToastModel::MessageRole).toString());
    }
    return texts;
}

QCoro::Task<> failingToStore()
{
    throw AttachmentStorageError("Could not copy the picture.");
    co_return;
}

QCoro::Task<> askStore(AppDatabase *db)
{
    auto asking = db->hasAnyNotes();
    co_await asking;
}

QCoro::Task<> createStackNamed(AppDatabase *db, QString name)
{
    auto creating = db->createStack(name);
    co_await creating;
}

} // namespace

class TestChromeServices : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void userMessagesFollowTheKind_data()
    {
        QTest::addColumn<std::shared_ptr<std::exception>>("error");
        QTest::addColumn<QString>("message");

        auto row = [](const char *name, std::exception *error, const char *message) {
            QTest::newRow(name) << std::shared_ptr<std::exception>(error) << QString::fromUtf8(message);
        };
        // The raiser's words for its rule win over the kind.
        row("a rule told by its raiser",
            new InvalidDataError(ErrorKind::FieldTooLong, "• name: Must at most", "stacks.name", "Names can be short."),
            "Names can be short.");
        row("a length without words",
            new InvalidDataError(ErrorKind::FieldEmpty, "• name: Must at least", "stacks.name"),
            "That change could not be saved.");
        row("another field too long", new InvalidDataError(ErrorKind::FieldTooLong, "x", "notes.content"),
            "That change could not be saved.");
        row("a row check", new InvalidDataError(ErrorKind::InvalidRow, "x", "notes.content"),
            "That change could not be saved.");
        // The kind decides, not the words: a message that reads like another
        // failure changes nothing.
        row("misleading message",
            new DatabaseError(ErrorKind::DatabaseFailed, "This notes database was made by a newer version"),
            "The notes database could not complete that action.");
        row("newer database", new DatabaseError(ErrorKind::NewerDatabase, "made by a newer version"),
            "This notes database was made by a newer version of Quillery.");
        row("cannot open", new DatabaseError(ErrorKind::DatabaseUnavailable, "SqliteException(14)"),
            "The notes database could not be opened.");
        row("disk full", new DatabaseError(ErrorKind::DiskFull, "SqliteException(13)"),
            "The disk is full, so the change could not be saved.");
        row("statement failed", new DatabaseError(ErrorKind::DatabaseFailed, "SqliteException(19)"),
            "The notes database could not complete that action.");
        row("attachment", new AttachmentStorageError("Could not copy"), "The attachment could not be stored.");
        row("malformed record", new JsonFormatError("The key \"id\" is required."), "Something went wrong.");
        row("preferences", new PreferencesError("disk full"), "Something went wrong.");
        row("no folder", new DirectoryError("no documents"), "Something went wrong.");
        row("not ours", new std::runtime_error("Could not open the notes database"), "Something went wrong.");
    }

    void userMessagesFollowTheKind()
    {
        QFETCH(std::shared_ptr<std::exception>, error);
        QFETCH(QString, message);
        QCOMPARE(userMessageFor(*error), message);
    }

    void storeFailuresCarryTheirKind()
    {
        // The real store raises the kinds the toasts are chosen from.
        QTemporaryDir dir;
        auto db = openStoreIn(dir.path());
        try {
            await(db->createStack(QString(81, QLatin1Char('n'))));
            QFAIL("an 81-character name must be refused");
        } catch (const AppError &error) {
            QCOMPARE(error.kind(), ErrorKind::FieldTooLong);
            QCOMPARE(error.field(), QStringLiteral("stacks.name"));
            QCOMPARE(userMessageFor(error), QStringLiteral("Stack names can be at most 80 characters."));
        }
        try {
            await(db->createStack(QString()));
            QFAIL("an empty name must be refused");
        } catch (const AppError &error) {
            QCOMPARE(error.kind(), ErrorKind::FieldEmpty);
            QCOMPARE(userMessageFor(error), QStringLiteral("Stack names cannot be empty."));
        }

        // A file in a folder that does not exist cannot be opened.
        const QString lost = QDir(dir.path()).filePath(QStringLiteral("missing/quillery.sqlite"));
        AppDatabase unreachable(AppDatabase::connectionTo([lost] { return lost; }));
        try {
            await(unreachable.hasAnyNotes());
            QFAIL("the database cannot be opened");
        } catch (const AppError &error) {
            QCOMPARE(error.kind(), ErrorKind::DatabaseUnavailable);
        }
    }

    void theRunnerCountsAndReportsFailures()
    {
        ToastModel toasts;
        QSignalSpy inserted(&toasts, &QAbstractItemModel::rowsInserted);
        ActionRunner runner;
        runner.setToasts(&toasts);
        int after = 0;

        QTemporaryDir dir;
        auto db = openStoreIn(dir.path());
        runner.run(askStore(db.get()), [&] { ++after; });
        QVERIFY(runner.isBusy());
        QVERIFY(waitUntil([&] { return !runner.isBusy(); }));
        QCOMPARE(after, 1);
        QVERIFY(inserted.isEmpty());

        runner.run(failingToStore(), [&] { ++after; });
        QVERIFY(!runner.isBusy()); // failed before its first wait
        QCOMPARE(after, 2);
        QCOMPARE(toastsShown(&toasts, inserted), QStringList{"The attachment could not be stored."});
    }

    void aRunnerThatIsGoneReportsNothing()
    {
        ToastModel toasts;
        QSignalSpy inserted(&toasts, &QAbstractItemModel::rowsInserted);
        QTemporaryDir dir;
        auto db = openStoreIn(dir.path());
        int after = 0;
        auto runner = std::make_unique<ActionRunner>();
        runner->setToasts(&toasts);
        runner->run(createStackNamed(db.get(), QString()), [&] { ++after; });
        runner.reset();
        await(db->hasAnyStacks()); // the store answers in order: the failed write came back first
        QCOMPARE(after, 0);
        QVERIFY(inserted.isEmpty());
    }

    void theNavigatorWaitsForThePageToClose()
    {
        Navigator navigators;
        Navigator *navigator = &navigators;

        // With no page stack listening, the opener carries on at once.
        bool returned = false;
        auto opening = [&]() -> QCoro::Task<> {
            auto open = navigator->openThread(7);
            co_await open;
            returned = true;
        };
        await(opening());
        QVERIFY(returned);
        QVERIFY(navigator->pending().isEmpty());

        // A stack that shows the page: the opener waits until the page is gone.
        QPointer<PageRequest> asked;
        auto listening
            = connect(navigator, &Navigator::openRequested, this, [&](PageRequest *request) { asked = request; });
        returned = false;
        auto waiting = opening();
        QVERIFY(asked);
        QCOMPARE(asked->route(), QStringLiteral("thread"));
        QCOMPARE(asked->args().value(QStringLiteral("noteId")).toInt(), 7);
        auto *page = new QObject;
        asked->follow(page);
        QVERIFY(!asked->isFinished()); // nothing can resume the opener while the page is up
        QCOMPARE(navigator->pending().size(), 1);
        delete page;
        QVERIFY(waitUntil([&] { return returned; }));
        QVERIFY(navigator->pending().isEmpty());

        // A page that cannot be made finishes its request at once.
        returned = false;
        auto refused = opening();
        QVERIFY(asked);
        asked->follow(nullptr);
        QVERIFY(waitUntil([&] { return returned; }));
        disconnect(listening);
    }

    // At shutdown nothing will answer an open dialog or close an open page;
    // their waiters are dismissed and run to their end, frames freed.
    void waitsLeftOpenAtShutdownRunToTheirEnd()
    {
        DialogPresenter presenter;
        Navigator navigator;
        auto heard = connect(&presenter, &DialogPresenter::requested, this, [](DialogRequest *) {});
        auto listening = connect(&navigator, &Navigator::openRequested, this,
            [](PageRequest *request) { request->follow(new QObject(request)); });
        std::optional<std::optional<bool>> confirmed;
        bool pageClosed = false;
        auto confirming = [&]() -> QCoro::Task<> {
            auto asking = presenter.confirm({QStringLiteral("Delete?"), QStringLiteral("Gone for good."),
                QStringLiteral("Delete"), QStringLiteral("Cancel")});
            confirmed = co_await asking;
            // A second question after the first: dismissed in turn.
            auto again
                = presenter.confirm({QStringLiteral("Sure?"), QString(), QStringLiteral("Yes"), QStringLiteral("No")});
            co_await again;
        };
        auto opening = [&]() -> QCoro::Task<> {
            auto open = navigator.openThread(3);
            co_await open;
            pageClosed = true;
        };
        auto dialogFlow = confirming();
        auto pageFlow = opening();
        QCoreApplication::processEvents();
        QVERIFY(!confirmed && !pageClosed);

        QCOMPARE(PendingAnswer::dismissAllWaiting(), 3);
        QCOMPARE(confirmed, std::optional<std::optional<bool>>(std::optional<bool>()));
        QVERIFY(pageClosed);
        QVERIFY(dialogFlow.isReady());
        QVERIFY(pageFlow.isReady());
        QCOMPARE(PendingAnswer::dismissAllWaiting(), 0);
        disconnect(heard);
        disconnect(listening);
        for (PageRequest *request : navigator.pending())
            request->finish();
    }

    // An answer given just before the end: its waiter's resumption is queued
    // on an event loop that never turns again. A pause still running: its
    // waiter hears nothing, and stops. Both run to their end at shutdown.
    void answersAndPausesQueuedAtShutdownRunToTheirEnd()
    {
        PendingAnswer answer;
        QVariant heard;
        auto answered = [&]() -> QCoro::Task<> {
            auto waiting = answer.wait();
            heard = co_await waiting;
        };
        std::optional<bool> elapsed;
        auto pausing = [&](int ms) -> QCoro::Task<> {
            auto pause = PendingAnswer::delay(ms);
            elapsed = (co_await pause).toBool();
        };
        auto answerFlow = answered();
        auto longPause = pausing(3'600'000);
        answer.give(QStringLiteral("yes"));
        QVERIFY(!answerFlow.isReady());

        QCOMPARE(PendingAnswer::dismissAllWaiting(), 2);
        QVERIFY(answerFlow.isReady());
        QCOMPARE(heard, QVariant(QStringLiteral("yes")));
        QVERIFY(longPause.isReady());
        QCOMPARE(elapsed, std::optional<bool>(false));
        // The queued resumption, when the loop turns after all, finds nothing to do.
        QCoreApplication::processEvents();
        QCOMPARE(PendingAnswer::dismissAllWaiting(), 0);

        // A pause that runs its course says so.
        elapsed.reset();
        auto shortPause = pausing(10);
        QVERIFY(waitUntil([&] { return elapsed.has_value(); }));
        QCOMPARE(elapsed, std::optional<bool>(true));
    }
};

QTEST_GUILESS_MAIN(TestChromeServices)
#include "tst_chrome_services.moc"
