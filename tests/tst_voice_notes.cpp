// SPDX-License-Identifier: GPL-3.0-or-later
// Recording a voice note in the composer, with a recorder that needs no
// audio: what the user is told, what the draft holds, which files remain.
#include "chrome/toast_model.h"
#include "features/notes/model/voice_note_time.h"
#include "features/notes/views/note_input_state.h"
#include "platform/service_registry.h"
#include "tests/support/fake_audio.h"
#include "tests/support/fake_directories.h"
#include "tests/support/test_support.h"

#include <QDir>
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
    int m_toastsBefore = 0;

    FakeRecorderScript &script() { return *m_recorders->script; }
    QStringList newToasts() const
    {
        QStringList shown;
        ToastModel *toasts = ToastModel::instance();
        for (int row = m_toastsBefore; row < toasts->rowCount(); ++row)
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
    // Starts a recording and waits until the composer shows it.
    bool record(NoteInputState &input)
    {
        input.toggleRecording();
        return waitUntil([&] { return input.isRecording(); });
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        ServiceRegistry::instance().clear();
        ServiceRegistry::instance().provide<Directories>(std::make_shared<FakeDirectories>(m_dir->path()));
        m_recorders = std::make_shared<FakeAudioRecorderFactory>();
        ServiceRegistry::instance().provide<AudioRecorderFactory>(m_recorders);
        m_toastsBefore = ToastModel::instance()->rowCount();
    }

    void clocksCountMinutesTheirOwnWay_data()
    {
        QTest::addColumn<qint64>("milliseconds");
        QTest::addColumn<QString>("recording");
        QTest::addColumn<QString>("player");
        QTest::newRow("zero") << qint64(0) << "00:00" << "00:00";
        QTest::newRow("seven seconds") << qint64(7900) << "00:07" << "00:07";
        QTest::newRow("a minute and five") << qint64(65000) << "01:05" << "01:05";
        QTest::newRow("61:05") << qint64((61 * 60 + 5) * 1000) << "01:05" << "61:05";
        QTest::newRow("1:02:03") << qint64((3600 + 2 * 60 + 3) * 1000) << "02:03" << "62:03";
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
        QCOMPARE(input.attachmentType(), QStringLiteral("audio"));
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
        input.setAttachment(NoteAttachment{NoteAttachmentType::image, photo, std::nullopt});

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
        QVERIFY(waitUntil([&] { return input.attachmentType() == QStringLiteral("audio"); }));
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
        QTest::newRow("refused") << int(MicrophoneAccess::Denied) << false << false
                                 << "Microphone permission denied." << QStringList{"access"};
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
            QVERIFY(record(input));
            QCOMPARE(recordings().size(), 1);
        }
        QVERIFY(waitUntil([&] { return script().calls.last() == QStringLiteral("cancel"); }));
        QCOMPARE(recordings(), QStringList());
    }

    void withoutARecorderTheStartFails()
    {
        ServiceRegistry::instance().clear();
        ServiceRegistry::instance().provide<Directories>(std::make_shared<FakeDirectories>(m_dir->path()));
        NoteInputState input;
        input.toggleRecording();
        QVERIFY(waitUntil([&] { return !newToasts().isEmpty(); }));
        QCOMPARE(newToasts(), QStringList{QStringLiteral("Failed to start recording.")});
        QVERIFY(!input.isRecording());
    }
};

QTEST_MAIN(TestVoiceNotes)
#include "tst_voice_notes.moc"
