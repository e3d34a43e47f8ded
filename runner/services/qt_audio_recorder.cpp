// SPDX-License-Identifier: GPL-3.0-or-later
#include "runner/services/qt_audio_recorder.h"

#include "platform/pending_answer.h"
#include "platform/audio_recorder_factory.h"

#include <QAudioDevice>
#include <QAudioInput>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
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

Q_LOGGING_CATEGORY(lcRecorder, "quillery.host.recorder", QtWarningMsg)

// How long the backend may take to begin or to finish writing a file.
constexpr int kSettleMs = 5000;
// How long a first try may go without sound before it counts as stalled.
constexpr int kFirstSoundMs = 3000;

// Qt Multimedia's recorder. Its encoder settings are the ones every voice
// note uses; the input's gain control, echo cancellation and noise
// suppression are not settable in this Qt version and stay as the system has them.
class QtAudioRecorder final : public AudioRecorder {
public:
    QtAudioRecorder() { rebuild(); }

    ~QtAudioRecorder() override
    {
        if (m_pipeline->recorder.recorderState() != QMediaRecorder::StoppedState) {
            m_pipeline->recorder.stop();
            if (!m_path.isEmpty())
                removeWritten(m_path);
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
        m_path = path;

        // The recorder says it records before its pipeline delivers sound;
        // the recording has begun once the first audio has been written,
        // which on a busy machine can be a second later. Now and then a
        // fresh pipeline stalls before its first buffer and never recovers;
        // a new pipeline gets going where waiting longer would not.
        for (int attempt = 1;; ++attempt) {
            configure(settings, device, path);
            QMediaRecorder &recorder = m_pipeline->recorder;
            auto settled
                = settle([&recorder] { return recorder.duration() > 0; }, attempt == 1 ? kFirstSoundMs : kSettleMs);
            recorder.record();
            co_await settled;
            if (recorder.recorderState() == QMediaRecorder::RecordingState && recorder.duration() > 0)
                co_return;
            const bool stalled = recorder.recorderState() == QMediaRecorder::RecordingState
                && recorder.error() == QMediaRecorder::NoError;
            const QString reason = recorder.errorString();
            auto stopping = stopRecorder();
            co_await stopping;
            removeWritten(path);
            if (!stalled || attempt == 2) {
                m_path.clear();
                throw AppError(ErrorKind::RecordingFailed,
                    "The recording could not start: "
                        + (reason.isEmpty() ? std::string("no sound arrived from the microphone")
                                            : reason.toStdString()));
            }
            qCWarning(lcRecorder) << "The recording pipeline stalled before its first sound; trying a new one.";
            rebuild();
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
        const QString written = m_pipeline->recorder.actualLocation().toLocalFile();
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
        if (!path.isEmpty())
            removeWritten(path);
    }

private:
    void configure(const AudioRecordingSettings &settings, const QAudioDevice &device, const QString &path)
    {
        m_pipeline->input.setDevice(device);
        QMediaRecorder &recorder = m_pipeline->recorder;
        QMediaFormat format(QMediaFormat::MPEG4);
        format.setAudioCodec(QMediaFormat::AudioCodec::AAC);
        recorder.setMediaFormat(format);
        recorder.setEncodingMode(QMediaRecorder::ConstantBitRateEncoding);
        recorder.setAudioBitRate(settings.bitRate);
        recorder.setAudioSampleRate(settings.sampleRate);
        recorder.setAudioChannelCount(settings.channelCount);
        recorder.setOutputLocation(QUrl::fromLocalFile(path));
    }

    // The file asked for and the one the backend named after its container.
    void removeWritten(const QString &path)
    {
        QFile::remove(path);
        const QString written = m_pipeline->recorder.actualLocation().toLocalFile();
        if (!written.isEmpty() && written != path)
            QFile::remove(written);
    }

    // Resumes once `reached` holds, the recorder fails, or the time is up.
    QCoro::Task<> settle(std::function<bool()> reached, int timeoutMs = kSettleMs)
    {
        PendingAnswer done;
        auto give = [done, this, reached]() mutable {
            if (reached() || m_pipeline->recorder.error() != QMediaRecorder::NoError)
                done.give(true);
        };
        QObject guard;
        QObject::connect(&m_pipeline->recorder, &QMediaRecorder::recorderStateChanged, &guard, give);
        QObject::connect(&m_pipeline->recorder, &QMediaRecorder::durationChanged, &guard, give);
        QObject::connect(&m_pipeline->recorder, &QMediaRecorder::errorOccurred, &guard, give);
        QTimer::singleShot(timeoutMs, &guard, [done]() mutable { done.give(false); });
        auto finishing = done.wait();
        co_await finishing;
    }

    QCoro::Task<> stopRecorder()
    {
        if (m_pipeline->recorder.recorderState() == QMediaRecorder::StoppedState)
            co_return;
        auto settled = settle([this] { return m_pipeline->recorder.recorderState() == QMediaRecorder::StoppedState; });
        m_pipeline->recorder.stop();
        co_await settled;
    }

    // Qt's capture pipeline, made anew when one stalls.
    struct Pipeline {
        QMediaCaptureSession session;
        QAudioInput input;
        QMediaRecorder recorder;
        Pipeline()
        {
            session.setAudioInput(&input);
            session.setRecorder(&recorder);
        }
    };

    void rebuild() { m_pipeline = std::make_unique<Pipeline>(); }

    std::unique_ptr<Pipeline> m_pipeline;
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
