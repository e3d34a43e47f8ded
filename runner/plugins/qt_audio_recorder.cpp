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
            if (!m_path.isEmpty())
                QFile::remove(m_path);
        }
    }

    QCoro::Task<MicrophoneAccess> checkAccess() override
    {
        // Linux asks no one for the microphone: a system that keeps it from
        // the application shows it no input device at all.
        co_return QMediaDevices::audioInputs().isEmpty() ? MicrophoneAccess::NoDevice : MicrophoneAccess::Granted;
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

        auto settled = settle(QMediaRecorder::RecordingState);
        m_recorder.record();
        co_await settled;
        if (m_recorder.recorderState() != QMediaRecorder::RecordingState) {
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
        const QFileInfo file(path);
        if (path.isEmpty() || !file.exists() || file.size() == 0)
            co_return std::nullopt;
        co_return path;
    }

    QCoro::Task<> cancel() override
    {
        auto stopping = stopRecorder();
        co_await stopping;
        const QString path = std::exchange(m_path, QString());
        if (!path.isEmpty())
            QFile::remove(path);
    }

private:
    // Resumes once the recorder stands in `wanted`, fails, or the time is up.
    QCoro::Task<> settle(QMediaRecorder::RecorderState wanted)
    {
        PendingAnswer done;
        auto give = [done, this, wanted]() mutable {
            if (m_recorder.recorderState() == wanted || m_recorder.error() != QMediaRecorder::NoError)
                done.give(true);
        };
        QObject guard;
        QObject::connect(&m_recorder, &QMediaRecorder::recorderStateChanged, &guard, give);
        QObject::connect(&m_recorder, &QMediaRecorder::errorOccurred, &guard, give);
        QTimer::singleShot(kSettleMs, &guard, [done]() mutable { done.give(false); });
        co_await done.wait();
    }

    QCoro::Task<> stopRecorder()
    {
        if (m_recorder.recorderState() == QMediaRecorder::StoppedState)
            co_return;
        auto settled = settle(QMediaRecorder::StoppedState);
        m_recorder.stop();
        co_await settled;
    }

    QMediaCaptureSession m_session;
    QAudioInput m_input;
    QMediaRecorder m_recorder;
    QString m_path;
};

} // namespace

std::unique_ptr<AudioRecorder> QtAudioRecorderFactory::create()
{
    return std::make_unique<QtAudioRecorder>();
}

} // namespace quillery::host
