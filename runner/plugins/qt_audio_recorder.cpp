// SPDX-License-Identifier: GPL-3.0-or-later
#include "runner/plugins/qt_audio_recorder.h"

#include "chrome/pending_answer.h"

#include <QAudioDevice>
#include <QAudioInput>
#include <QFile>
#include <QFileInfo>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaRecorder>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <functional>

namespace quillery::host {

namespace {

// How long the backend may take to begin or to finish writing a file.
constexpr int kSettleMs = 5000;

// Qt Multimedia's recorder. Its encoder settings are the ones every voice
// note uses; the input's gain control, echo cancellation and noise
// suppression are not settable in this Qt version and stay as the system has them.
class QtAudioRecorder final : public AudioRecorder {
public:
    QtAudioRecorder()
    {
        m_session.setAudioInput(&m_input);
        m_session.setRecorder(&m_recorder);
    }

    ~QtAudioRecorder() override
    {
        if (m_recorder.recorderState() != QMediaRecorder::StoppedState) {
            m_recorder.stop();
            if (!m_path.isEmpty()) {
                QFile::remove(m_path);
                QFile::remove(m_recorder.actualLocation().toLocalFile());
            }
        }
    }

    QCoro::Task<MicrophoneAccess> checkAccess() override
    {
        // Linux asks no one for the microphone: a sandbox that keeps it from
        // the application (Flatpak without audio access, a Snap without its
        // audio-record plug) shows it no input device at all. Outside one,
        // no input device means there is none.
        if (!QMediaDevices::audioInputs().isEmpty())
            co_return MicrophoneAccess::Granted;
        const bool sandboxed = QFileInfo::exists(QStringLiteral("/.flatpak-info")) || qEnvironmentVariableIsSet("SNAP");
        co_return sandboxed ? MicrophoneAccess::Denied : MicrophoneAccess::NoDevice;
    }

    QCoro::Task<> start(AudioRecordingSettings settings, QString path) override
    {
        const QAudioDevice device = QMediaDevices::defaultAudioInput();
        if (device.isNull())
            throw AppError(ErrorKind::RecordingFailed, "There is no microphone.");
        m_input.setDevice(device);
        QMediaFormat format(QMediaFormat::MPEG4);
        format.setAudioCodec(QMediaFormat::AudioCodec::AAC);
        m_recorder.setMediaFormat(format);
        m_recorder.setEncodingMode(QMediaRecorder::ConstantBitRateEncoding);
        m_recorder.setAudioBitRate(settings.bitRate);
        m_recorder.setAudioSampleRate(settings.sampleRate);
        m_recorder.setAudioChannelCount(settings.channelCount);
        m_recorder.setOutputLocation(QUrl::fromLocalFile(path));
        m_path = path;

        // The recorder says it records before its pipeline delivers sound;
        // the recording has begun once the first audio has been written,
        // which on a busy machine can be a second later.
        auto settled = settle([this] { return m_recorder.duration() > 0; });
        m_recorder.record();
        co_await settled;
        if (m_recorder.recorderState() != QMediaRecorder::RecordingState || m_recorder.duration() <= 0) {
            const QString reason = m_recorder.errorString();
            m_recorder.stop();
            QFile::remove(path);
            m_path.clear();
            throw AppError(ErrorKind::RecordingFailed, "The recording could not start: " + reason.toStdString());
        }
    }

    QCoro::Task<std::optional<QString>> stop() override
    {
        auto stopping = stopRecorder();
        co_await stopping;
        const QString path = std::exchange(m_path, QString());
        if (path.isEmpty())
            co_return std::nullopt;
        // The backend names the file after the container (".m4a.mp4"); it
        // gets the name it was asked to have.
        const QString written = m_recorder.actualLocation().toLocalFile();
        if (!written.isEmpty() && written != path && QFileInfo::exists(written)) {
            QFile::remove(path);
            if (!QFile::rename(written, path)) {
                QFile::remove(written);
                co_return std::nullopt;
            }
        }
        const QFileInfo file(path);
        if (!file.exists() || file.size() == 0) {
            QFile::remove(path);
            co_return std::nullopt;
        }
        co_return path;
    }

    QCoro::Task<> cancel() override
    {
        auto stopping = stopRecorder();
        co_await stopping;
        const QString path = std::exchange(m_path, QString());
        if (path.isEmpty())
            co_return;
        QFile::remove(path);
        const QString written = m_recorder.actualLocation().toLocalFile();
        if (!written.isEmpty())
            QFile::remove(written);
    }

private:
    // Resumes once `reached` holds, the recorder fails, or the time is up.
    QCoro::Task<> settle(std::function<bool()> reached)
    {
        PendingAnswer done;
        auto give = [done, this, reached]() mutable {
            if (reached() || m_recorder.error() != QMediaRecorder::NoError)
                done.give(true);
        };
        QObject guard;
        QObject::connect(&m_recorder, &QMediaRecorder::recorderStateChanged, &guard, give);
        QObject::connect(&m_recorder, &QMediaRecorder::durationChanged, &guard, give);
        QObject::connect(&m_recorder, &QMediaRecorder::errorOccurred, &guard, give);
        QTimer::singleShot(kSettleMs, &guard, [done]() mutable { done.give(false); });
        co_await done.wait();
    }

    QCoro::Task<> stopRecorder()
    {
        if (m_recorder.recorderState() == QMediaRecorder::StoppedState)
            co_return;
        auto settled = settle([this] { return m_recorder.recorderState() == QMediaRecorder::StoppedState; });
        m_recorder.stop();
        co_await settled;
    }

    QMediaCaptureSession m_session;
    QAudioInput m_input;
    QMediaRecorder m_recorder;
    QString m_path;
};

} // namespace

QtAudioRecorderFactory::QtAudioRecorderFactory()
{
    static const char *const name = "GST_PLUGIN_FEATURE_RANK";
    QByteArray ranks = qgetenv(name);
    if (!ranks.contains("avenc_aac")) {
        if (!ranks.isEmpty())
            ranks += ',';
        qputenv(name, ranks + "avenc_aac:primary");
    }
}

std::unique_ptr<AudioRecorder> QtAudioRecorderFactory::create()
{
    return std::make_unique<QtAudioRecorder>();
}

} // namespace quillery::host
