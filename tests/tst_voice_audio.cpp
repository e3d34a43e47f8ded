// SPDX-License-Identifier: GPL-3.0-or-later
// The host's recorder and player on real audio: a PulseAudio server started
// here holds a null sink, whose monitor (remapped as a source) is the microphone. A tone played into
// the sink is recorded, and the file is checked by GStreamer's discoverer.
#include "platform/app_error.h"
#include "platform/audio_player_factory.h"
#include "platform/audio_recorder_factory.h"
#include "runner/services/qt_audio_player.h"
#include "runner/services/qt_audio_recorder.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cmath>

using namespace quillery;
using namespace quillery::test;

namespace {

// A 16-bit stereo WAV of a 440 Hz tone.
QByteArray toneWav(int milliseconds, int sampleRate = 44100)
{
    // The product is formed as an int before the division: 44100 × 4000 ms gives 176,400,000 and
    // then 176,400 frames. At this rate a tone has to stay under about 48 seconds to fit.
    const int frames = sampleRate * milliseconds / 1000;
    QByteArray samples;
    // Four bytes a frame: two channels of two bytes.
    samples.reserve(frames * 4);
    for (int i = 0; i < frames; ++i) {
        // The peak of 12000 is well inside the 16-bit range of 32767, so the tone isn't clipped.
        const auto value = qint16(std::sin(2 * M_PI * 440.0 * i / sampleRate) * 12000);
        char bytes[2];
        qToLittleEndian(value, bytes);
        // The same sample goes to left and right, which makes the mono tone a stereo file.
        samples.append(bytes, 2).append(bytes, 2);
    }
    QByteArray wav;
    // WAV numbers are little-endian; converting here keeps the header right whatever the byte
    // order of the machine.
    auto u32 = [&](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        wav.append(b, 4);
    };
    auto u16 = [&](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        wav.append(b, 2);
    };
    wav.append("RIFF");
    // The size that follows "RIFF" leaves out the first 8 bytes of the file: 36 bytes of remaining
    // header plus the samples. For 4000 ms that is 705,600 + 36 = 705,636.
    u32(36 + quint32(samples.size()));
    wav.append("WAVEfmt ");
    // The format chunk is 16 bytes long: PCM (1), two channels, the sample rate, bytes per second
    // (44100 × 4 = 176,400), 4 bytes a frame and 16 bits a sample. These must agree with the loop
    // above, or the tone plays at the wrong speed or as noise.
    u32(16);
    u16(1);
    u16(2);
    u32(quint32(sampleRate));
    u32(quint32(sampleRate * 4));
    u16(4);
    u16(16);
    wav.append("data");
    u32(quint32(samples.size()));
    return wav + samples;
}

} // namespace

class TestVoiceAudio : public QObject {
    Q_OBJECT

private:
    // Empty means the server is up. Otherwise it holds the reason, and each test skips with it
    // before touching m_recorders, which is then still null.
    QString m_skip;
    // Declared before the server process, so it is destroyed after it: the folder holding the
    // socket outlasts the process using it.
    QTemporaryDir m_runtime;
    QProcess m_server;
    QString m_socket;
    std::unique_ptr<host::QtAudioRecorderFactory> m_recorders;

    // Returns what the tool prints on standard output, or an empty string if it can't be started.
    // The callers then fail on their text checks and show this output as the reason.
    QString discover(const QString &path)
    {
        QProcess discoverer;
        discoverer.start(QStringLiteral("gst-discoverer-1.0"), {QStringLiteral("-v"), path});
        discoverer.waitForFinished(30000);
        return QString::fromUtf8(discoverer.readAllStandardOutput());
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString pulse = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        if (pulse.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("gst-discoverer-1.0")).isEmpty()) {
            m_skip = QStringLiteral("no PulseAudio server or GStreamer discoverer on this machine");
            return;
        }
        m_socket = m_runtime.filePath(QStringLiteral("native"));
        QDir(m_runtime.path()).mkdir(QStringLiteral("run"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.filePath(QStringLiteral("run")));
        environment.insert(QStringLiteral("HOME"), m_runtime.path());
        m_server.setProcessEnvironment(environment);
        m_server.start(pulse,
            {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                QStringLiteral("--use-pid-file=no"), QStringLiteral("--disallow-exit"),
                QStringLiteral("--load=module-null-sink sink_name=quillery_null"),
                // Qt lists no monitor as an input; a source remapped from it is one.
                QStringLiteral("--load=module-remap-source master=quillery_null.monitor source_name=quillery_mic"),
                QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=") + m_socket});
        if (!m_server.waitForStarted(10000) || !waitUntil([&] { return QFile::exists(m_socket); }, 10000)) {
            m_skip = QStringLiteral("the PulseAudio server did not start: ")
                + QString::fromUtf8(m_server.readAllStandardError());
            return;
        }
        // Before Qt Multimedia first looks for devices, as the host does at start.
        qputenv("PULSE_SERVER", ("unix:" + m_socket).toUtf8());
        m_recorders = std::make_unique<host::QtAudioRecorderFactory>();
    }

    void cleanupTestCase()
    {
        // Nothing is running when the tools were missing or the server failed to start, so there
        // is nothing to end then.
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            m_server.waitForFinished(5000);
        }
    }

    void recordsAacLcStereoOfTheRecordedLength()
    {
        if (!m_skip.isEmpty())
            QSKIP(qPrintable(m_skip));
        QTemporaryDir dir;
        const QString tonePath = dir.filePath(QStringLiteral("tone.wav"));
        QFile tone(tonePath);
        QVERIFY(tone.open(QIODevice::WriteOnly));
        tone.write(toneWav(4000));
        tone.close();

        auto recorder = m_recorders->create();
        QCOMPARE(await(recorder->checkAccess()), MicrophoneAccess::Granted);
        // The tone plays into the sink whose monitor is recorded.
        QProcess player;
        player.start(QStringLiteral("paplay"), {QStringLiteral("--server=unix:") + m_socket, tonePath});
        QVERIFY(player.waitForStarted());
        const QString path = dir.filePath(QStringLiteral("voice.m4a"));
        await(recorder->start(AudioRecordingSettings{}, path));
        QElapsedTimer recorded;
        recorded.start();
        QTest::qWait(2000); // the length of the recording itself
        const std::optional<QString> finished = await(recorder->stop());
        const qint64 length = recorded.elapsed();
        player.waitForFinished(10000);
        QCOMPARE(finished, std::optional<QString>(path));

        const QString info = discover(path);
        QVERIFY2(info.contains(QStringLiteral("audio codec: MPEG-4 AAC")), qPrintable(info));
        QVERIFY2(info.contains(QStringLiteral("container format: ISO MP4/M4A")), qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Sample rate: 44100"))), qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Channels: 2"))), qPrintable(info));
        QVERIFY2(info.contains(QStringLiteral("profile=(string)lc")), qPrintable(info));
        const auto duration = QRegularExpression(QStringLiteral("Duration: (\\d+):(\\d+):(\\d+)\\.(\\d+)")).match(info);
        QVERIFY2(duration.hasMatch(), qPrintable(info));
        const double seconds = duration.captured(1).toInt() * 3600 + duration.captured(2).toInt() * 60
            + duration.captured(3).toInt() + (QStringLiteral("0.") + duration.captured(4)).toDouble();
        QVERIFY2(std::abs(seconds * 1000 - double(length)) <= 300,
            qPrintable(QStringLiteral("file %1 s, recorded %2 ms").arg(seconds).arg(length)));
    }

    void cancelLeavesNoFile()
    {
        if (!m_skip.isEmpty())
            QSKIP(qPrintable(m_skip));
        // The folder is new and belongs to this test alone, so a leftover shows up under whatever
        // name it was written, not just as dropped.m4a.
        QTemporaryDir dir;
        auto recorder = m_recorders->create();
        const QString path = dir.filePath(QStringLiteral("dropped.m4a"));
        await(recorder->start(AudioRecordingSettings{}, path));
        await(recorder->cancel());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }

    void playsToTheEndAndAgainFromTheStart()
    {
        if (!m_skip.isEmpty())
            QSKIP(qPrintable(m_skip));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("short.wav"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(toneWav(700));
        file.close();

        host::QtAudioPlayerFactory factory;
        auto player = factory.create();
        QStringList reports;
        QObject::connect(player.get(), &AudioPlayer::durationChanged,
            [&](qint64 ms) { reports.append(QStringLiteral("duration %1").arg(ms)); });
        QObject::connect(player.get(), &AudioPlayer::stateChanged,
            [&](AudioPlayer::State state) { reports.append(QStringLiteral("state %1").arg(int(state))); });
        qint64 lastPosition = -1;
        QObject::connect(player.get(), &AudioPlayer::positionChanged, [&](qint64 ms) { lastPosition = ms; });
        int completions = 0;
        QObject::connect(player.get(), &AudioPlayer::completed, [&] {
            reports.append(QStringLiteral("completed"));
            ++completions;
        });

        await(player->setSource(path));
        player->resume();
        QVERIFY(waitUntil([&] { return completions == 1; }, 10000));
        QCOMPARE(lastPosition, 0);
        const auto playing = reports.indexOf(QStringLiteral("state %1").arg(int(AudioPlayer::State::Playing)));
        const auto stopped = reports.lastIndexOf(QStringLiteral("state %1").arg(int(AudioPlayer::State::Stopped)));
        QVERIFY2(playing >= 0 && stopped > playing && reports.indexOf(QStringLiteral("completed")) > playing,
            qPrintable(reports.join(QStringLiteral(", "))));
        QVERIFY2(
            reports.first().startsWith(QStringLiteral("duration ")), qPrintable(reports.join(QStringLiteral(", "))));

        // A second play starts again from 0.
        lastPosition = -1;
        player->resume();
        QVERIFY(waitUntil([&] { return lastPosition > 0; }, 5000));
        QVERIFY(lastPosition < 500);
        QVERIFY(waitUntil([&] { return completions == 2; }, 10000));
    }

    // Voice messages imported from Telegram are Opus in Ogg: they play to their end.
    void playsAnOpusVoiceMessage()
    {
        if (!m_skip.isEmpty())
            QSKIP(qPrintable(m_skip));
        const QString launch = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
        if (launch.isEmpty())
            QSKIP("no gst-launch-1.0 to encode the Opus file with");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("audio_1@01-01-2024_10-05-00.ogg"));
        QProcess encoder;
        encoder.start(launch,
            {QStringLiteral("-q"), QStringLiteral("audiotestsrc"), QStringLiteral("num-buffers=40"),
                QStringLiteral("!"), QStringLiteral("audioconvert"), QStringLiteral("!"), QStringLiteral("opusenc"),
                QStringLiteral("!"), QStringLiteral("oggmux"), QStringLiteral("!"), QStringLiteral("filesink"),
                QStringLiteral("location=") + path});
        QVERIFY(encoder.waitForFinished(30000));
        QCOMPARE(encoder.exitCode(), 0);
        QVERIFY(discover(path).contains(QStringLiteral("Opus")));

        host::QtAudioPlayerFactory factory;
        auto player = factory.create();
        qint64 duration = -1;
        QObject::connect(player.get(), &AudioPlayer::durationChanged, [&](qint64 ms) { duration = ms; });
        int completions = 0;
        QObject::connect(player.get(), &AudioPlayer::completed, [&] { ++completions; });
        await(player->setSource(path));
        player->resume();
        QVERIFY(waitUntil([&] { return completions == 1; }, 15000));
        // 40 buffers of 1024 samples at 44.1 kHz.
        QVERIFY2(duration > 800 && duration < 1100, qPrintable(QString::number(duration)));
    }

    void aFileThatIsNoAudioIsRefused()
    {
        if (!m_skip.isEmpty())
            QSKIP(qPrintable(m_skip));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("not-audio.m4a"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("this is text");
        file.close();
        host::QtAudioPlayerFactory factory;
        auto player = factory.create();
        // The error thrown inside the task comes out at await(). The same player is then given a
        // missing file, so a refusal must leave it able to take another source and refuse that
        // too.
        QVERIFY_THROWS_EXCEPTION(AppError, await(player->setSource(path)));
        QVERIFY_THROWS_EXCEPTION(AppError, await(player->setSource(dir.filePath(QStringLiteral("missing.m4a")))));
    }
};

QTEST_MAIN(TestVoiceAudio)
#include "tst_voice_audio.moc"
