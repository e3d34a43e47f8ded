// SPDX-License-Identifier: GPL-3.0-or-later
// Recording a voice note in the composer, with a recorder that needs no
// audio: what the user is told, what the draft holds, which files remain.
#include "chrome/toast_model.h"
#include "features/notes/model/voice_note_time.h"
#include "features/notes/views/note_input_state.h"
#include "features/notes/views/voice_note_player_state.h"
#include "platform/audio_player_factory.h"
#include "platform/audio_recorder_factory.h"
#include "chrome/app_services.h"
#include "platform/platform_services.h"
#include "tests/support/fake_audio.h"
#include "tests/support/fake_directories.h"
#include "tests/support/test_support.h"
#include "tests/support/ui_support.h"

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace quillery;
using namespace quillery::test;

using namespace std::chrono_literals;

class TestVoiceNotes : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::shared_ptr<FakeAudioRecorderFactory> m_recorders;
    std::shared_ptr<FakeAudioPlayerFactory> m_players;
    std::unique_ptr<AppServices> m_services;

    FakeRecorderScript &script() { return *m_recorders->script; }
    QStringList newToasts() const
    {
        QStringList shown;
        ToastModel *toasts = m_services->toasts();
        for (int row = 0; row < toasts->rowCount(); ++row)
            shown.append(toasts->data(toasts->index(row), ToastModel::MessageRole).toString());
        return shown;
    }
    // Every .m4a file below the documents folder.
    QStringList recordings() const
    {
        QStringList found;
        std::function<void(const QString &)> walk = [&](const QString &folder) {
            const QDir dir(folder);
            for (const QFileInfo &info : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
                if (info.isDir())
                    walk(info.filePath());
                else if (info.suffix() == QStringLiteral("m4a"))
                    found.append(info.filePath());
            }
        };
        walk(m_dir->path());
        return found;
    }
    QString voiceFile(const QString &name)
    {
        const QString path = QDir(m_dir->path()).filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("m4a");
        return path;
    }
    // A player card's state over `path`, as QML makes it, once it has opened the file.
    std::unique_ptr<VoiceNotePlayerState> playerFor(const QString &path, qint64 storedMs)
    {
        auto state = std::make_unique<VoiceNotePlayerState>();
        state->setProperty("services", QVariant::fromValue(m_services.get()));
        state->classBegin();
        state->setPath(path);
        state->setStoredDurationMs(storedMs);
        state->componentComplete();
        return state;
    }
    FakeAudioPlayer *player() const { return m_players->made.isEmpty() ? nullptr : m_players->made.last().data(); }

    // Starts a recording and waits until the composer shows it.
    bool record(NoteInputState &input)
    {
        // The access check and the start run asynchronously, so isRecording() doesn't turn true
        // within the call itself.
        input.toggleRecording();
        return waitUntil([&] { return input.isRecording(); });
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_recorders = std::make_shared<FakeAudioRecorderFactory>();
        m_players = std::make_shared<FakeAudioPlayerFactory>();
        PlatformServices platform;
        platform.directories = std::make_shared<FakeDirectories>(m_dir->path());
        platform.recorders = m_recorders;
        platform.players = m_players;
        m_services = std::make_unique<AppServices>(platform);
    }

    void clocksCountMinutesTheirOwnWay_data()
    {
        QTest::addColumn<qint64>("milliseconds");
        QTest::addColumn<QString>("recording");
        QTest::addColumn<QString>("player");
        QTest::newRow("zero") << qint64(0) << "00:00"
                              << "00:00";
        QTest::newRow("seven seconds") << qint64(7900) << "00:07"
                                       << "00:07";
        QTest::newRow("a minute and five") << qint64(65000) << "01:05"
                                           << "01:05";
        QTest::newRow("61:05") << qint64((61 * 60 + 5) * 1000) << "01:05"
                               << "61:05";
        QTest::newRow("1:02:03") << qint64((3600 + 2 * 60 + 3) * 1000) << "02:03"
                                 << "62:03";
    }

    void clocksCountMinutesTheirOwnWay()
    {
        QFETCH(qint64, milliseconds);
        QFETCH(QString, recording);
        QFETCH(QString, player);
        QCOMPARE(recordingDisplayTime(std::chrono::milliseconds(milliseconds)), recording);
        QCOMPARE(formatVoiceDuration(milliseconds), player);
    }

    void stopMakesTheVoiceDraft()
    {
        NoteInputState input;
        input.setServices(m_services.get());
        QSignalSpy ticks(&input, &NoteInputState::recordingDurationChanged);
        QVERIFY(record(input));
        QVERIFY(!input.canSend());
        QCOMPARE(script().calls.first(), QStringLiteral("access"));
        // Every voice note is recorded the same way, into the audio folder.
        QCOMPARE(script().lastSettings, AudioRecordingSettings{});
        QCOMPARE(script().lastSettings.bitRate, 128000);
        QCOMPARE(script().lastSettings.sampleRate, 44100);
        QCOMPARE(script().lastSettings.channelCount, 2);
        QVERIFY(!script().lastSettings.autoGain && !script().lastSettings.echoCancel
            && !script().lastSettings.noiseSuppress);
        QVERIFY(script().lastPath.endsWith(QStringLiteral(".m4a")));
        QVERIFY(script().lastPath.startsWith(m_dir->path()));

        // The ticker measures the recording.
        QVERIFY(waitUntil([&] { return input.recordingDuration() >= 400ms; }));
        QVERIFY(ticks.size() >= 2);
        input.toggleRecording();
        QVERIFY(waitUntil([&] { return !input.isRecording(); }));
        QVERIFY(input.hasAttachment());
        QCOMPARE(input.attachmentType(), int(NoteAttachmentType::Audio));
        QCOMPARE(input.attachmentPath(), script().lastPath);
        QVERIFY(input.attachment()->duration >= 400ms);
        QCOMPARE(input.attachmentDurationLabel(), recordingDisplayTime(*input.attachment()->duration));
        QCOMPARE(input.recordingDuration(), 0us);
        QVERIFY(input.canSend());
        QCOMPARE(newToasts(), QStringList());
    }

    void stopReplacesADraftPhotoAndCancelKeepsIt()
    {
        const QString photo = QDir(m_dir->path()).filePath(QStringLiteral("photo.jpg"));
        QFile(photo).open(QIODevice::WriteOnly);
        NoteInputState input;
        input.setServices(m_services.get());
        input.setAttachment(NoteAttachment{NoteAttachmentType::Image, photo, std::nullopt});

        // Cancel: no file, no new attachment; the photo stays the draft's.
        QVERIFY(record(input));
        QCOMPARE(recordings().size(), 1);
        input.cancelRecording();
        QVERIFY(waitUntil([&] { return !input.isRecording(); }));
        QCOMPARE(input.attachmentPath(), photo);
        QCOMPARE(recordings(), QStringList());
        QCOMPARE(script().calls.last(), QStringLiteral("cancel"));

        // Stop: the voice note takes the photo's place; the photo's file stays.
        QVERIFY(record(input));
        input.toggleRecording();
        QVERIFY(waitUntil([&] { return input.attachmentType() == int(NoteAttachmentType::Audio); }));
        QVERIFY(QFile::exists(photo));
        QCOMPARE(recordings(), QStringList{input.attachmentPath()});
    }

    void failuresSayWhatHappened_data()
    {
        QTest::addColumn<int>("access");
        QTest::addColumn<bool>("checkFails");
        QTest::addColumn<bool>("startFails");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("refused") << int(MicrophoneAccess::Denied) << false << false << "Microphone permission denied."
                                 << QStringList{"access"};
        QTest::newRow("no device") << int(MicrophoneAccess::NoDevice) << false << false << "No microphone found."
                                   << QStringList{"access"};
        QTest::newRow("the check fails") << int(MicrophoneAccess::Granted) << true << false
                                         << "Failed to start recording." << QStringList{"access", "cancel"};
        QTest::newRow("the start fails") << int(MicrophoneAccess::Granted) << false << true
                                         << "Failed to start recording." << QStringList{"access", "start", "cancel"};
    }

    void failuresSayWhatHappened()
    {
        QFETCH(int, access);
        QFETCH(bool, checkFails);
        QFETCH(bool, startFails);
        QFETCH(QString, message);
        QFETCH(QStringList, calls);
        script().access = MicrophoneAccess(access);
        script().accessCheckFails = checkFails;
        script().startFails = startFails;
        NoteInputState input;
        input.setServices(m_services.get());
        input.handleTextChanged(QStringLiteral("kept"));
        QSignalSpy recording(&input, &NoteInputState::isRecordingChanged);
        input.toggleRecording();
        QVERIFY(waitUntil([&] { return !newToasts().isEmpty(); }));
        QCOMPARE(newToasts(), QStringList{message});
        // Nothing changed: no recording, the draft as it was.
        QVERIFY(!input.isRecording());
        QCOMPARE(recording.size(), 0);
        QCOMPARE(input.text(), QStringLiteral("kept"));
        QVERIFY(!input.hasAttachment());
        QVERIFY(input.canSend());
        QVERIFY(waitUntil([&] { return script().calls.size() == calls.size(); }));
        QStringList made = script().calls;
        for (QString &call : made)
            call = call.section(QLatin1Char(' '), 0, 0);
        QCOMPARE(made, calls);
        QCOMPARE(recordings(), QStringList());
    }

    void aStopWithNoFileMakesNoDraft()
    {
        NoteInputState input;
        input.setServices(m_services.get());
        QVERIFY(record(input));
        script().stopGivesNothing = true;
        input.toggleRecording();
        QVERIFY(waitUntil([&] { return script().calls.last() == QStringLiteral("cancel"); }));
        QVERIFY(!input.isRecording());
        QVERIFY(!input.hasAttachment());
        QCOMPARE(newToasts(), QStringList());
        QCOMPARE(recordings(), QStringList());
    }

    void aComposerThatGoesTakesItsRecordingAlong()
    {
        {
            NoteInputState input;
            input.setServices(m_services.get());
            QVERIFY(record(input));
            QCOMPARE(recordings().size(), 1);
        }
        QVERIFY(waitUntil([&] { return script().calls.last() == QStringLiteral("cancel"); }));
        QCOMPARE(recordings(), QStringList());
    }

    void withoutARecorderTheStartFails()
    {
        PlatformServices platform;
        platform.directories = std::make_shared<FakeDirectories>(m_dir->path());
        m_services = std::make_unique<AppServices>(platform);
        NoteInputState input;
        input.setServices(m_services.get());
        input.toggleRecording();
        QVERIFY(waitUntil([&] { return !newToasts().isEmpty(); }));
        QCOMPARE(newToasts(), QStringList{QStringLiteral("Failed to start recording.")});
        QVERIFY(!input.isRecording());
    }

    void aPlayerCardPlaysPausesSeeksAndEnds()
    {
        auto card = playerFor(voiceFile(QStringLiteral("ten.m4a")), 10000);
        QVERIFY(waitUntil([&] { return player() && !player()->source.isEmpty() && card->durationMs() == 10000; }));
        QVERIFY(!card->fileMissing());
        QCOMPARE(card->durationLabel(), QStringLiteral("00:10"));
        QCOMPARE(card->positionLabel(), QStringLiteral("00:00"));
        QVERIFY(card->canSeek());

        // The middle of the bar of a 10-second note is 5000 ms.
        card->seekAt(150, 300);
        QCOMPARE(player()->calls.last(), QStringLiteral("seek 5000"));
        QCOMPARE(card->positionMs(), 5000);
        QCOMPARE(card->progress(), 0.5);
        // Presses beyond the ends are held to them.
        card->seekAt(-20, 300);
        QCOMPARE(player()->calls.last(), QStringLiteral("seek 0"));
        card->seekAt(400, 300);
        QCOMPARE(player()->calls.last(), QStringLiteral("seek 10000"));

        card->togglePlayback();
        // At the end: from the start.
        QCOMPARE(player()->calls.mid(player()->calls.size() - 2),
            (QStringList{QStringLiteral("seek 0"), QStringLiteral("resume")}));
        QVERIFY(card->isPlaying());
        card->togglePlayback();
        QCOMPARE(player()->calls.last(), QStringLiteral("pause"));
        QVERIFY(!card->isPlaying());
        card->togglePlayback();
        QVERIFY(card->isPlaying());

        // The end returns the button to play and the position to 00:00.
        player()->reachEnd(10000);
        QVERIFY(!card->isPlaying());
        QCOMPARE(card->positionLabel(), QStringLiteral("00:00"));
        card->togglePlayback();
        QCOMPARE(player()->calls.last(), QStringLiteral("resume"));

        // Speed: 1×, 1.5×, 2×, and round; the labels stay in the recording's time.
        QCOMPARE(card->speedLabel(), QStringLiteral("1×"));
        card->cycleSpeed();
        QCOMPARE(card->speedLabel(), QStringLiteral("1.5×"));
        QCOMPARE(player()->calls.last(), QStringLiteral("rate 1.5"));
        card->cycleSpeed();
        QCOMPARE(card->speedLabel(), QStringLiteral("2×"));
        card->cycleSpeed();
        QCOMPARE(card->speedLabel(), QStringLiteral("1×"));
        QCOMPARE(card->durationLabel(), QStringLiteral("00:10"));
    }

    void theStoredLengthShowsUntilThePlayerTellsItsOwn()
    {
        // -1 stands for no stored length. Until the player reports one, the label shows 00:00 and
        // seeking is off.
        auto card = playerFor(voiceFile(QStringLiteral("long.m4a")), -1);
        QVERIFY(waitUntil([&] { return player() && !player()->source.isEmpty(); }));
        QCOMPARE(card->durationLabel(), QStringLiteral("00:00"));
        QVERIFY(!card->canSeek());
        card->restart();
        QVERIFY(!player()->calls.contains(QStringLiteral("seek 0"))); // nothing to restart yet
        // (61 × 60 + 5) × 1000 is 3,665,000 ms, which the card shows as 61:05. The report also
        // switches seeking on, so the same restart() that did nothing before now reaches the
        // player.
        Q_EMIT player()->durationChanged((61 * 60 + 5) * 1000);
        QCOMPARE(card->durationLabel(), QStringLiteral("61:05"));
        QVERIFY(card->canSeek());
        card->restart();
        QCOMPARE(player()->calls.last(), QStringLiteral("seek 0"));
    }

    void aMissingFileSaysSoAndPlaysNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("deleted") << "gone.m4a";
        QTest::newRow("cannot be opened") << "bad.broken";
    }

    void aMissingFileSaysSoAndPlaysNothing()
    {
        QFETCH(QString, name);
        const QString path
            = name.endsWith(QStringLiteral(".broken")) ? voiceFile(name) : QDir(m_dir->path()).filePath(name);
        auto card = playerFor(path, 4000);
        QVERIFY(waitUntil([&] { return card->fileMissing(); }));
        card->togglePlayback();
        QVERIFY(!card->isPlaying());
        if (player())
            QCOMPARE(player()->calls, QStringList());
    }

    void anotherPathBringsAnotherPlayer()
    {
        auto card = playerFor(voiceFile(QStringLiteral("a.m4a")), 3000);
        QVERIFY(waitUntil([&] { return player() && !player()->source.isEmpty(); }));
        card->cycleSpeed();
        card->togglePlayback();
        // A guarded pointer turns null when the player is destroyed, which the test can then
        // observe without touching freed memory.
        QPointer<FakeAudioPlayer> first = player();
        card->setPath(voiceFile(QStringLiteral("b.m4a")));
        // Checked straight after setPath() with no event loop in between, so the old player has to
        // be destroyed within the call. A deferred deletion would fail here and could let the old
        // sound run on.
        QVERIFY(first.isNull()); // the first player, and its playback, went with its path
        QVERIFY(waitUntil([&] { return player() && player()->source.endsWith(QStringLiteral("b.m4a")); }));
        QVERIFY(!card->isPlaying());
        // Speed, position and playing state belong to the file, so a new path starts with the
        // defaults even though the old card was playing at 1.5×.
        QCOMPARE(card->speedLabel(), QStringLiteral("1×"));
        QCOMPARE(card->positionMs(), 0);
        card.reset();
        // The player goes together with its card, again at once.
        QVERIFY(player() == nullptr);
    }

    void theCardIsHeardAndSaysWhenItsFileIsGone()
    {
        const QString path = voiceFile(QStringLiteral("card.m4a"));
        QmlScreen screen;
        screen.give(m_services.get());
        const QByteArray qml = R"(
import QtQuick
import Quillery.Notes.Views
Column {
    property string path
    width: 400
    VoiceNotePlayer { width: 400; path: parent.path; duration: 10000 }
    VoiceNotePlayer { width: 400; path: parent.path + ".gone"; duration: 10000 }
}
)";
        QVERIFY2(screen.show(QUrl(QStringLiteral("qrc:/voice.qml")), {{"path", path}}, QSize(420, 200), qml),
            qPrintable(screen.error()));
        QVERIFY(waitUntil([&] { return showsText(screen.root(), QStringLiteral("Voice note file not found")); }));
        for (const QString &name :
            {QStringLiteral("Play"), QStringLiteral("Restart"), QStringLiteral("Playback speed")})
            QCOMPARE(accessibleNodes(screen.window(), QAccessible::Button, name).size(), 1);
        const auto bars = accessibleNodes(screen.window(), QAccessible::Slider, QStringLiteral("Position"));
        QCOMPARE(bars.size(), 1);
        QCOMPARE(bars.first().description, QStringLiteral("00:00 of 00:10"));
        QVERIFY(showsText(screen.root(), QStringLiteral("Voice Note")));

        // A press on the middle of the bar seeks there.
        auto *bar = screen.root()->findChild<QQuickItem *>(QStringLiteral("voiceProgress"));
        QVERIFY(bar);
        QVERIFY(waitUntil([&] { return player() && !player()->source.isEmpty(); }));
        QTest::mousePress(screen.window(), Qt::LeftButton, {},
            bar->mapToScene(QPointF(bar->width() / 2, bar->height() / 2)).toPoint());
        QVERIFY(player()->calls.contains(QStringLiteral("seek 5000")));
        QTest::mouseRelease(screen.window(), Qt::LeftButton, {},
            bar->mapToScene(QPointF(bar->width() / 2, bar->height() / 2)).toPoint());
        clickItem(itemNamed(screen.window(), QStringLiteral("Play")));
        QVERIFY(waitUntil([&] { return itemNamed(screen.window(), QStringLiteral("Pause")) != nullptr; }));
    }
};

QTEST_MAIN(TestVoiceNotes)
#include "tst_voice_notes.moc"
