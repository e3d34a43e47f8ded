// SPDX-License-Identifier: GPL-3.0-or-later
// A notes database that cannot be used: not a database, a folder in its
// place, locked by another program, no folder for it, written by a newer
// version, damaged inside, or read-only. The store leaves such a file exactly
// as it is, waits for a lock before it gives up and tries again later, and the
// notes page says what went wrong instead of offering a composer.
#include "chrome/toast_model.h"
#include "data/local/app_database.h"
#include "data/local/database_error.h"
#include "features/notes/model/attachment_storage.h"
#include "features/notes/notes_page_state.h"
#include "features/notes/views/note_input_state.h"
#include "features/notes/views/note_list_model.h"
#include "features/onboarding/starter_content.h"
#include "chrome/app_services.h"
#include "platform/platform_services.h"
#include "tests/support/fake_directories.h"
#include "tests/support/sqlite_fixture.h"
#include "tests/support/test_support.h"
#include "tests/support/ui_support.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include <unistd.h>

using namespace quillery;
using namespace quillery::test;

namespace {

// Short enough for tests that wait out a lock on purpose.
constexpr int kBusyMs = 300;

QByteArray fingerprint(const QString &path)
{
    QFileInfo info(path);
    if (info.isDir())
        return "folder:" + QByteArray::number(QDir(path).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "missing";
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
}

// What the store's failure is, or none.
template <class T>
std::optional<ErrorKind> failureOf(QCoro::Task<T> &&task)
{
    try {
        await(std::move(task));
        return std::nullopt;
    } catch (const AppError &error) {
        return error.kind();
    }
}

// Another program holding the notes file: a Python process with an exclusive
// lock on it until it is told to let go.
class LockingProcess {
public:
    explicit LockingProcess(const QString &file)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("python3"),
            {QStringLiteral("-c"),
                QStringLiteral("import sqlite3, sys\n"
                               "db = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                               "db.execute('BEGIN EXCLUSIVE')\n"
                               "print('locked', flush=True)\n"
                               "sys.stdin.readline()\n"
                               "db.execute('COMMIT')\n"),
                file});
    }
    ~LockingProcess() { release(); }
    bool waitUntilLocked()
    {
        return m_process.waitForStarted() && waitUntil([&] { return m_process.canReadLine(); }, 10000)
            && m_process.readLine().trimmed() == "locked";
    }
    void release()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.write("\n");
        m_process.closeWriteChannel();
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
};

} // namespace

class TestStoreProblems : public QObject {
    Q_OBJECT

private:
    QString file() const { return QDir(m_dir->path()).filePath(QStringLiteral("documents/quillery.sqlite")); }
    // The store the application uses: its file named by the directories service.
    std::unique_ptr<AppDatabase> appStore(int busyMs = kBusyMs)
    {
        auto resolve = [directories = m_directories] {
            return QDir(directories->documentsDirectory()).filePath(QString::fromLatin1(AppDatabase::fileName));
        };
        return std::make_unique<AppDatabase>(AppDatabase::connectionTo(resolve, busyMs));
    }
    void writeNotes(int count)
    {
        auto db = appStore();
        for (int i = 0; i < count; ++i)
            await(db->addNote(QStringLiteral("note %1 ").arg(i) + QString(400, QLatin1Char('w'))));
    }
    QQuickItem *composerField() const
    {
        return m_screen.root()->findChild<QQuickItem *>(QStringLiteral("composerField"));
    }
    // A notes page over `db` with a composer sending to it, as NotesPage.qml makes them.
    bool loadPage(NotesPageState &page, NoteInputState &composer, AppDatabase *db) const
    {
        page.setServices(m_services.get());
        page.setDatabase(db);
        composer.setReceiver(&page);
        return waitUntil([&] { return page.loaded(); });
    }
    NotesPageState *pageState() const { return m_screen.root()->property("pageState").value<NotesPageState *>(); }
    bool showPage(AppDatabase *db)
    {
        m_screen.give(m_services.get());
        const bool shown = m_screen.show(QUrl(QStringLiteral("qrc:/qt/qml/Quillery/Notes/NotesPage.qml")),
            {{QStringLiteral("database"), QVariant::fromValue(db)}}, QSize(800, 600));
        return shown && waitUntil([&] { return pageState()->loaded(); }, 10000);
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_directories = std::make_shared<FakeDirectories>(m_dir->path());
        PlatformServices platform;
        platform.directories = m_directories;
        m_services = std::make_unique<AppServices>(platform);
    }

    void cleanup()
    {
        m_screen.reset();
        m_lock.reset();
        m_services.reset();
    }

    void thePageSaysWhatIsWrong_data()
    {
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("canRetry");

        QTest::newRow("not a database") << "not a database"
                                        << "The notes file is not a Quillery notes database." << false;
        QTest::newRow("a folder in its place") << "folder"
                                               << "Quillery could not open your notes." << true;
        QTest::newRow("locked by another program") << "locked"
                                                   << "Your notes are in use by another program." << true;
        QTest::newRow("no folder for it") << "no folder"
                                          << "Quillery could not make the folder for your notes." << true;
        QTest::newRow("newer version") << "newer"
                                       << "This notes database was made by a newer version of Quillery." << false;
        QTest::newRow("damaged inside") << "damaged"
                                        << "Your notes database is damaged." << false;
        QTest::newRow("cut short") << "truncated"
                                   << "Your notes database is damaged." << false;
    }

    void thePageSaysWhatIsWrong()
    {
        QFETCH(QString, problem);
        QFETCH(QString, title);
        QFETCH(bool, canRetry);

        QVERIFY(QDir().mkpath(QFileInfo(file()).path()));
        if (problem == QLatin1String("not a database")) {
            QFile text(file());
            QVERIFY(text.open(QIODevice::WriteOnly));
            text.write(QByteArray("My notes, typed in a text editor.\n").repeated(200));
        } else if (problem == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(file()));
        } else if (problem == QLatin1String("locked")) {
            writeNotes(3);
            m_lock = std::make_unique<RawDatabase>(file());
            m_lock->exec(QStringLiteral("BEGIN EXCLUSIVE;"));
        } else if (problem == QLatin1String("no folder")) {
            m_directories->failing = true;
        } else if (problem == QLatin1String("newer")) {
            writeNotes(3);
            RawDatabase(file()).exec(QStringLiteral("PRAGMA user_version = 5;"));
        } else if (problem == QLatin1String("damaged")) {
            writeNotes(300);
            QFile broken(file());
            QVERIFY(broken.open(QIODevice::ReadWrite));
            QVERIFY(broken.size() > 40 * 4096);
            broken.seek(20 * 4096); // a page of zeros in the middle of the notes
            broken.write(QByteArray(4096, '\0'));
        } else if (problem == QLatin1String("truncated")) {
            writeNotes(300);
            QFile cut(file());
            QVERIFY(cut.resize(cut.size() / 2));
        }
        const QByteArray before = fingerprint(file());

        auto db = appStore();
        QVERIFY(showPage(db.get()));
        // Damage the first screen's reads do not meet is found by the check that runs after it.
        QVERIFY(waitUntil([&] { return pageState()->hasStoreProblem(); }));
        QCOMPARE(pageState()->problemTitle(), title);
        QCOMPARE(pageState()->problemCanRetry(), canRetry);
        QVERIFY(!pageState()->problemAdvice().isEmpty());
        const QString shownPath = problem == QLatin1String("no folder") ? QFileInfo(file()).path() : file();
        QCOMPARE(pageState()->problemPath(), shownPath);
        // What the user reads, and no composer to type into.
        QVERIFY(waitUntil([&] { return showsText(m_screen.root(), title); }));
        QVERIFY(showsText(m_screen.root(), shownPath));
        QVERIFY(!composerField()->isVisible());
        QCOMPARE(itemsNamed(m_screen.root(), QStringLiteral("Try Again")).size(), canRetry ? 1 : 0);

        // The starter content is not written into it either, and the file is as it was.
        QVERIFY(failureOf(ensureStarterContent(db.get())).has_value());
        QCOMPARE(fingerprint(file()), before);

        // Where the cause can pass, Try Again loads the notes once it has.
        if (canRetry) {
            if (problem == QLatin1String("folder"))
                QVERIFY(QDir(file()).removeRecursively());
            m_lock.reset();
            m_directories->failing = false;
            pageState()->retryStore();
            QVERIFY(waitUntil([&] { return pageState()->loaded() && !pageState()->hasStoreProblem(); }, 10000));
            QVERIFY(waitUntil([&] { return composerField()->isVisible(); }));
        }
    }

    // The start holds the check of the whole file until its first frame is
    // drawn; damage is still found then, or by the first write, which waits
    // for the verdict instead of writing into a broken file.
    void aHeldCheckRunsWhenReleasedOrWhenAWriteNeedsIt_data()
    {
        QTest::addColumn<bool>("released");
        QTest::newRow("released after the first frame") << true;
        QTest::newRow("a write comes first") << false;
    }

    void aHeldCheckRunsWhenReleasedOrWhenAWriteNeedsIt()
    {
        QFETCH(bool, released);
        writeNotes(300);
        {
            QFile broken(file());
            QVERIFY(broken.open(QIODevice::ReadWrite));
            broken.seek(20 * 4096);
            broken.write(QByteArray(4096, '\0'));
        }
        const QByteArray before = fingerprint(file());
        auto db = appStore();
        db->holdIntegrityCheck();
        QSignalSpy damage(db.get(), &AppDatabase::damageFound);
        QVERIFY(showPage(db.get()));
        QVERIFY(!pageState()->hasStoreProblem());
        QCOMPARE(damage.size(), 0);

        if (released) {
            db->releaseIntegrityCheck();
        } else {
            QCOMPARE(failureOf(db->addNote(QStringLiteral("not into a broken file"))),
                std::optional<ErrorKind>(ErrorKind::DatabaseDamaged));
        }
        QVERIFY(waitUntil([&] { return pageState()->hasStoreProblem(); }));
        QCOMPARE(pageState()->problemTitle(), QStringLiteral("Your notes database is damaged."));
        QCOMPARE(damage.size(), 1);
        QCOMPARE(fingerprint(file()), before);
    }

    void aLockIsWaitedForAndAFailedOpenIsTriedAgain()
    {
        writeNotes(2);
        // Let go while the store waits: the statement succeeds.
        {
            auto db = appStore(5000);
            RawDatabase holder(file());
            holder.exec(QStringLiteral("BEGIN EXCLUSIVE;"));
            QTimer::singleShot(300, [&holder] { holder.exec(QStringLiteral("COMMIT;")); });
            QCOMPARE(await(db->getAllNotesDesc()).size(), 2);
        }
        // Held past the wait: that statement fails, the next one opens the file.
        auto db = appStore(kBusyMs);
        auto holder = std::make_unique<RawDatabase>(file());
        holder->exec(QStringLiteral("BEGIN EXCLUSIVE;"));
        QCOMPARE(failureOf(db->getAllNotesDesc()), std::optional<ErrorKind>(ErrorKind::DatabaseLocked));
        holder.reset();
        QCOMPARE(await(db->getAllNotesDesc()).size(), 2);
        await(db->addNote(QStringLiteral("after the lock")));
        QCOMPARE(await(db->getAllNotesDesc()).size(), 3);
    }

    void aReadOnlyFileIsReadButNotWritten()
    {
        writeNotes(2);
        // No index yet, which a read-only file cannot be given.
        RawDatabase(file()).exec(QStringLiteral("DROP INDEX IF EXISTS \"notes_created_at\";"));
        const QByteArray before = fingerprint(file());
        // Root writes past permissions; an immutable file is refused to everyone.
        const bool locked = QFile::setPermissions(file(), QFile::ReadOwner | QFile::ReadGroup)
            && (geteuid() != 0 || QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), file()}) == 0);
        if (!locked)
            QSKIP("This machine cannot make a file read-only for this user.");
        auto db = appStore();
        const auto unlock = qScopeGuard([this] {
            if (geteuid() == 0)
                QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), file()});
            QFile::setPermissions(file(), QFile::ReadOwner | QFile::WriteOwner);
        });
        QCOMPARE(await(db->getAllNotesDesc()).size(), 2);
        QCOMPARE(
            failureOf(db->addNote(QStringLiteral("refused"))), std::optional<ErrorKind>(ErrorKind::DatabaseReadOnly));
        QCOMPARE(await(db->getAllNotesDesc()).size(), 2);
        QCOMPARE(fingerprint(file()), before);
    }

    // A file that can grow no more (here held to its size, as a full disk
    // holds it) refuses the write as a full disk, and keeps what it had.
    void aFullDiskIsNamedAsSuch()
    {
        auto db = appStore();
        await(db->addNote(QStringLiteral("kept")));
        await(db->write<int>(NotesTable, [](sqlite::Connection &c) {
            c.exec("PRAGMA max_page_count = 1;");
            return 0;
        }));
        QCOMPARE(
            failureOf(db->addNote(QString(20000, QLatin1Char('x')))), std::optional<ErrorKind>(ErrorKind::DiskFull));
        QCOMPARE(await(db->getAllNotesDesc()).size(), 1);
    }

    void aDraftSurvivesARefusedWrite()
    {
        auto db = appStore();
        NotesPageState page;
        NoteInputState composer;
        QVERIFY(loadPage(page, composer, db.get()));
        const QString photo
            = await(AttachmentStorage::in(m_services->platform()).saveImage(PickedFile::inMemory("png")));
        composer.handleTextChanged(QStringLiteral("  keep this thought "));
        composer.setAttachment(NoteAttachment{NoteAttachmentType::Image, photo, std::nullopt});
        QSignalSpy toasts(m_services->toasts(), &QAbstractItemModel::rowsInserted);
        QSignalSpy cleared(&composer, &NoteInputState::textCleared);

        // The store refuses the write: the draft, photo included, is still there.
        await(db->write<int>(NotesTable, [](sqlite::Connection &c) {
            c.exec("ALTER TABLE \"notes\" RENAME TO \"notes_away\";");
            return 0;
        }));
        // The field empties at once; the refused draft, photo included, comes
        // back into it, since nothing was typed meanwhile.
        QVERIFY(composer.submit());
        QCOMPARE(composer.text(), QString());
        QVERIFY(composer.isSending());
        QSignalSpy restored(&composer, &NoteInputState::textRestored);
        QVERIFY(waitUntil([&] { return !restored.isEmpty(); }));
        QCOMPARE(restored.first().first().toString(), QStringLiteral("keep this thought"));
        QCOMPARE(composer.text(), QStringLiteral("keep this thought"));
        QCOMPARE(composer.attachmentPath(), photo);
        QCOMPARE(composer.outbox()->rowCount(), 0);
        QCOMPARE(cleared.size(), 1);
        QVERIFY(waitUntil([&] { return !toasts.isEmpty(); }));
        QCOMPARE(m_services->toasts()->index(toasts.last().at(1).toInt()).data(ToastModel::MessageRole).toString(),
            QStringLiteral("The notes database could not complete that action."));

        // Sent again once the store takes it: stored once, and the composer empties.
        await(db->write<int>(NotesTable, [](sqlite::Connection &c) {
            c.exec("ALTER TABLE \"notes_away\" RENAME TO \"notes\";");
            return 0;
        }));
        QVERIFY(composer.submit());
        QCOMPARE(cleared.size(), 2);
        QCOMPARE(composer.text(), QString());
        QVERIFY(waitUntil([&] { return !composer.isSending(); }));
        QVERIFY(!composer.hasAttachment());
        const QList<Note> stored = await(db->getAllNotesDesc());
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().content, QStringLiteral("keep this thought"));
        QCOMPARE(stored.first().attachmentPath, std::optional<QString>(photo));
    }

    // Sent faster than the store answers, with the file held by another
    // program: every draft leaves the field at once, is shown waiting, and
    // is stored in the order it was sent once the lock goes.
    void aBurstSentWhileTheFileIsHeldIsStoredInOrder()
    {
        writeNotes(1);
        auto db = appStore(2000);
        NotesPageState page;
        NoteInputState composer;
        QVERIFY(loadPage(page, composer, db.get()));

        LockingProcess holder(file());
        QVERIFY(holder.waitUntilLocked());
        QStringList sent;
        for (int i = 0; i < 50; ++i) {
            sent.append(QStringLiteral("burst %1").arg(i));
            composer.handleTextChanged(sent.last());
            QVERIFY(composer.submit());
            QCOMPARE(composer.text(), QString());
        }
        QCOMPARE(composer.outbox()->rowCount(), 50);
        QVERIFY(waitUntil([&] { return composer.outbox()->hasShown(); }));
        QVERIFY(composer.isSending());
        holder.release();

        QVERIFY(waitUntil([&] { return composer.outbox()->rowCount() == 0; }, 20000));
        QVERIFY(!composer.isSending());
        QStringList stored;
        const QList<Note> notes = await(db->getAllNotesDesc());
        for (auto note = notes.crbegin(); note != notes.crend(); ++note)
            stored.append(note->content);
        QCOMPARE(stored.mid(1), sent);
        QCOMPARE(composer.text(), QString());
    }

    // Held past the wait: the first refused draft comes back into the empty
    // field, the later ones stay marked; restored one by one, nothing typed
    // is missing, and the whole is stored once the file is free.
    void aLockPastTheWaitGivesEveryDraftBack()
    {
        writeNotes(1);
        auto db = appStore(kBusyMs);
        NotesPageState page;
        NoteInputState composer;
        QVERIFY(loadPage(page, composer, db.get()));

        auto holder = std::make_unique<LockingProcess>(file());
        QVERIFY(holder->waitUntilLocked());
        for (const char *text : {"first", "second", "third"}) {
            composer.handleTextChanged(QString::fromLatin1(text));
            QVERIFY(composer.submit());
        }
        QVERIFY(waitUntil([&] { return !composer.isSending(); }, 20000));
        QCOMPARE(composer.text(), QStringLiteral("first"));
        const QList<quint64> failed = composer.outbox()->failedIds();
        QCOMPARE(failed.size(), 2);
        for (int row = 0; row < 2; ++row) {
            const QModelIndex at = composer.outbox()->index(row);
            QVERIFY(at.data(DraftOutbox::ShownRole).toBool());
            QVERIFY(at.data(DraftOutbox::FailedRole).toBool());
        }
        for (quint64 id : failed)
            composer.restoreDraft(id);
        QCOMPARE(composer.text(), QStringLiteral("first\nsecond\nthird"));
        QCOMPARE(composer.outbox()->rowCount(), 0);

        holder.reset();
        QVERIFY(composer.submit());
        QVERIFY(waitUntil([&] { return composer.outbox()->rowCount() == 0; }));
        QCOMPARE(await(db->getAllNotesDesc()).first().content, QStringLiteral("first\nsecond\nthird"));
    }

    // Typed before the page has read the file (another program holds it):
    // the keys are kept, and once the page is loaded the finished note is
    // sent and the unfinished one waits in the field.
    void whatIsTypedBeforeThePageLoadsIsKept()
    {
        writeNotes(2);
        auto db = appStore(2000);
        LockingProcess holder(file());
        QVERIFY(holder.waitUntilLocked());
        m_screen.give(m_services.get());
        QVERIFY(m_screen.show(QUrl(QStringLiteral("qrc:/qt/qml/Quillery/Notes/NotesPage.qml")),
            {{QStringLiteral("database"), QVariant::fromValue(db.get())}}, QSize(800, 600)));
        QVERIFY(!pageState()->loaded());
        for (const QChar c : QStringLiteral("early one"))
            QTest::keyClick(m_screen.window(), c.toLatin1());
        QTest::keyClick(m_screen.window(), Qt::Key_Return);
        for (const QChar c : QStringLiteral("early twoo"))
            QTest::keyClick(m_screen.window(), c.toLatin1());
        QTest::keyClick(m_screen.window(), Qt::Key_Backspace);
        QVERIFY(!pageState()->loaded());
        holder.release();

        QVERIFY(waitUntil([&] { return pageState()->loaded(); }, 10000));
        QQuickItem *field = composerField();
        QVERIFY(waitUntil([&] { return field->property("text").toString() == QLatin1String("early two"); }));
        QVERIFY(field->hasActiveFocus());
        QVERIFY(waitUntil([&] { return await(db->getAllNotesDesc()).first().content == QLatin1String("early one"); }));
    }

    // Typed into the real page as a fast typist would, while another program
    // holds the file: the notes show as waiting, and all arrive in order.
    void notesTypedFastIntoThePageAllArrive()
    {
        writeNotes(3);
        auto db = appStore(2000);
        QVERIFY(showPage(db.get()));
        QQuickItem *field = composerField();
        QVERIFY(waitUntil([&] { return field->hasActiveFocus(); }));
        auto *composer = m_screen.root()->findChild<NoteInputState *>(QStringLiteral("composerState"));
        QVERIFY(composer);

        LockingProcess holder(file());
        QVERIFY(holder.waitUntilLocked());
        QStringList typed;
        for (int i = 0; i < 30; ++i) {
            typed.append(QStringLiteral("typed note %1").arg(i));
            for (const QChar c : typed.last())
                QTest::keyClick(m_screen.window(), c.toLatin1());
            QTest::keyClick(m_screen.window(), Qt::Key_Return);
            QCOMPARE(field->property("text").toString(), QString());
        }
        QVERIFY(waitUntil([&] { return composer->outbox()->hasShown(); }));
        QVERIFY(!itemsNamed(m_screen.root(), QStringLiteral("Waiting to be saved: typed note 0")).isEmpty());
        holder.release();

        QVERIFY(waitUntil([&] { return composer->outbox()->rowCount() == 0; }, 20000));
        const QList<Note> notes = await(db->getAllNotesDesc());
        QStringList stored;
        for (int i = 29; i >= 0; --i)
            stored.append(notes.at(i).content);
        QCOMPARE(stored, typed);
        QCOMPARE(pageState()->notes()->index(0).data(NoteListModel::ContentRole).toString(), typed.last());
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::shared_ptr<FakeDirectories> m_directories;
    std::unique_ptr<AppServices> m_services;
    std::unique_ptr<RawDatabase> m_lock;
    QmlScreen m_screen;
};

QTEST_MAIN(TestStoreProblems)
#include "tst_store_problems.moc"
