// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/views/note_input_state.h"

#include "features/notes/link_preview/link_preview_parser.h"
#include "features/notes/model/note_text.h"
#include "features/notes/model/voice_note_time.h"
#include "platform/audio_recorder_factory.h"
#include "platform/file_selector.h"
#include "platform/platform_services.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QtConcurrent/QtConcurrentRun>

#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>

#include <qcoro/qcorofuture.h>

namespace quillery {

void NoteInputState::setServices(AppServices *services)
{
    if (m_services == services)
        return;
    m_services = services;
    Q_EMIT servicesChanged();
}

void NoteInputState::showFailure(const QString &message)
{
    if (m_services)
        m_services->toasts()->showFailure(message);
}

AttachmentStorage NoteInputState::attachments() const
{
    return AttachmentStorage::in(m_services ? m_services->platform() : PlatformServices{});
}

void NoteInputState::setReceiver(DraftReceiver *receiver)
{
    if (m_receiver == receiver)
        return;
    m_receiver = receiver;
    m_outbox->setReceiver(receiver);
    Q_EMIT receiverChanged();
}

int NoteInputState::attachmentType() const
{
    return m_attachment ? int(m_attachment->type) : -1;
}

// The caller reads canSend before its change and passes that value in; reading it afterwards would
// hide the flip.
void NoteInputState::updateCanSend(bool before)
{
    if (before != canSend())
        Q_EMIT canSendChanged();
}

// Each derived value signals only when it differs, so typing in a text that has no link does not
// disturb the preview.
void NoteInputState::handleTextChanged(const QString &text)
{
    const bool couldSend = canSend();
    if (m_text != text) {
        m_text = text;
        Q_EMIT textChanged();
    }
    const bool longRun = NoteText::hasLongRun(text);
    if (longRun != m_hasLongRun) {
        m_hasLongRun = longRun;
        Q_EMIT hasLongRunChanged();
    }
    const QString link = LinkPreviewParser::extractFirstLink(text).value_or(QString());
    if (link != m_linkPreviewUrl) {
        m_linkPreviewUrl = link;
        Q_EMIT linkPreviewUrlChanged();
    }
    updateCanSend(couldSend);
}

QString NoteInputState::tooLongMessage(qsizetype length)
{
    return QCoreApplication::translate(
        "Notes", "Notes can be at most %1 characters, so the composer stays quick; this one would have %2.")
        .arg(QLocale().toString(maxLength), QLocale().toString(qint64(length)));
}

bool NoteInputState::acceptPaste(int replacedLength)
{
    return acceptInsert(int(QGuiApplication::clipboard()->text().size()), replacedLength);
}

bool NoteInputState::acceptInsert(int insertedLength, int replacedLength)
{
    const qsizetype length = m_text.size() - replacedLength + insertedLength;
    if (length <= maxLength)
        return true;
    showFailure(tooLongMessage(length));
    return false;
}

bool NoteInputState::submit()
{
    if (!canSend())
        return false;
    if (m_text.size() > maxLength) {
        showFailure(tooLongMessage(m_text.size()));
        return false;
    }
    // Emptied first: a draft refused before send() returns comes back into
    // the field, as a later refusal would.
    NoteDraft draft{m_text.trimmed(), m_attachment};
    clearDraft();
    m_outbox->send(std::move(draft));
    return true;
}

void NoteInputState::draftFailed(quint64 draftId)
{
    // The receiver has said why. An empty composer takes the draft straight
    // back; one holding a new draft leaves it marked in the outbox.
    if (m_text.isEmpty() && !m_attachment && !m_isRecording)
        restoreDraft(draftId);
}

void NoteInputState::restoreDraft(quint64 draftId)
{
    if (m_isRecording || !m_outbox->failedIds().contains(draftId))
        return;
    // Two attachments cannot share one note: the draft waits, marked, until
    // the composer's own has gone out.
    if (m_attachment && m_outbox->hasAttachment(draftId)) {
        if (m_services)
            m_services->toasts()->showInformation(QCoreApplication::translate(
                "Notes", "Send or remove the attachment in the composer first, then restore this draft."));
        return;
    }
    std::optional<NoteDraft> draft = m_outbox->take(draftId);
    if (!draft)
        return;
    const QString text = m_text.trimmed().isEmpty() ? draft->text
        : draft->text.isEmpty()                     ? m_text
                                                    : m_text + QLatin1Char('\n') + draft->text;
    if (draft->attachment)
        setAttachment(draft->attachment);
    handleTextChanged(text);
    Q_EMIT textRestored(text);
}

void NoteInputState::clearDraft()
{
    const bool couldSend = canSend();
    m_text.clear();
    Q_EMIT textChanged();
    m_attachment.reset();
    Q_EMIT attachmentChanged();
    if (!m_linkPreviewUrl.isEmpty()) {
        m_linkPreviewUrl.clear();
        Q_EMIT linkPreviewUrlChanged();
    }
    updateCanSend(couldSend);
    // Last, so that a listener finds the text, attachment and link already empty.
    Q_EMIT textCleared();
}

void NoteInputState::clearAttachment()
{
    setAttachment(std::nullopt);
}

void NoteInputState::pickImage()
{
    pickImageAsync();
}

QCoro::Task<> NoteInputState::pickImageAsync()
{
    QPointer<NoteInputState> self(this);
    try {
        if (!m_services)
            throw ServiceMissingError(FileSelector::serviceName);
        const AttachmentStorage storage = attachments();
        auto choosing = required(m_services->platform().files)
                            .openFile(QCoreApplication::translate("Notes", "Choose a photo"),
                                {QStringLiteral("bmp"), QStringLiteral("gif"), QStringLiteral("jpeg"),
                                    QStringLiteral("jpg"), QStringLiteral("png")});
        const std::optional<QString> chosen = co_await choosing;
        if (!chosen || chosen->isEmpty())
            co_return;
        auto storing = storage.saveImage(PickedFile::onDisk(*chosen));
        const QString stored = co_await storing;
        // A copy made after the composer went stays in the folder, unused.
        if (!self)
            co_return;
        setAttachment(NoteAttachment{NoteAttachmentType::Image, stored, std::nullopt});
    } catch (const std::exception &) {
        if (self)
            showFailure(QCoreApplication::translate("Notes", "Unable to pick image."));
    }
}

void NoteInputState::showNotice(const QString &message)
{
    if (m_services && !message.isEmpty())
        m_services->toasts()->show(message, ToastModel::Kind::Information);
}

bool NoteInputState::pasteAttachment()
{
    const QMimeData *clipboard = QGuiApplication::clipboard()->mimeData();
    if (!clipboard || m_isRecording)
        return false;
    if (clipboard->hasUrls()) {
        const IncomingFiles files = IncomingFiles::sort(clipboard->urls());
        // Links copied in a browser are text; a file manager's files are not.
        if (!files.attach.isEmpty() || !files.tooLarge.isEmpty() || !files.notAttachable.isEmpty()) {
            attachFiles(files);
            return true;
        }
    }
    if (!clipboard->hasImage())
        return false;
    // Asked of the encoded bytes first: a picture past the limit is not
    // decoded at all.
    for (const QString &format : clipboard->formats()) {
        if (format.startsWith(QLatin1String("image/")) && clipboard->data(format).size() > maxIncomingBytes) {
            showFailure(QCoreApplication::translate(
                "Notes", "The picture on the clipboard is larger than 200 MB, too large to attach."));
            return true;
        }
    }
    QImage picture = qvariant_cast<QImage>(clipboard->imageData());
    if (picture.isNull())
        return false;
    attachPicture(std::move(picture));
    return true;
}

void NoteInputState::takeDrop(const QList<QUrl> &urls, const QString &text)
{
    const IncomingFiles files = IncomingFiles::sort(urls);
    if (!files.attach.isEmpty() || !files.tooLarge.isEmpty() || !files.notAttachable.isEmpty()) {
        if (!m_isRecording)
            attachFiles(files);
        return;
    }
    QString dropped = text;
    if (dropped.isEmpty()) {
        QStringList links;
        for (const QUrl &url : urls)
            links.append(url.toString());
        dropped = links.join(QLatin1Char('\n'));
    }
    if (!dropped.isEmpty())
        Q_EMIT textDropped(dropped);
}

void NoteInputState::attachFiles(const IncomingFiles &files)
{
    if (!files.attach.isEmpty())
        attachFile(files.attach, files.kind);
    const QString notice = files.notice();
    if (files.attach.isEmpty())
        showFailure(notice);
    else
        showNotice(notice);
}

QCoro::Task<> NoteInputState::attachFile(QString path, NoteAttachmentType kind)
{
    QPointer<NoteInputState> self(this);
    try {
        const AttachmentStorage storage = attachments();
        // Copied, never moved: the file stays where the user keeps it.
        auto storing = kind == NoteAttachmentType::Image ? storage.saveImage(PickedFile::onDisk(path))
                                                         : storage.saveAudio(PickedFile::onDisk(path));
        const QString stored = co_await storing;
        if (!self)
            co_return;
        setAttachment(NoteAttachment{kind, stored, std::nullopt});
    } catch (const std::exception &) {
        if (self)
            showFailure(
                QCoreApplication::translate("Notes", "%1 could not be attached.").arg(QFileInfo(path).fileName()));
    }
}

QCoro::Task<> NoteInputState::attachPicture(QImage picture)
{
    QPointer<NoteInputState> self(this);
    try {
        const AttachmentStorage storage = attachments();
        // A large screenshot takes a moment to encode: off the UI thread.
        auto encoding = QtConcurrent::run([picture = std::move(picture)] { return EncodedPicture::of(picture); });
        EncodedPicture encoded = co_await encoding;
        if (!self)
            co_return;
        auto storing = storage.saveBytes(
            QStringLiteral("images"), QStringLiteral("img_"), encoded.extension, std::move(encoded.bytes));
        const QString stored = co_await storing;
        if (!self)
            co_return;
        setAttachment(NoteAttachment{NoteAttachmentType::Image, stored, std::nullopt});
    } catch (const std::exception &) {
        if (self)
            showFailure(QCoreApplication::translate("Notes", "The picture on the clipboard could not be attached."));
    }
}

void NoteInputState::setAttachment(std::optional<NoteAttachment> attachment)
{
    const bool couldSend = canSend();
    m_attachment = std::move(attachment);
    Q_EMIT attachmentChanged();
    updateCanSend(couldSend);
}

NoteInputState::NoteInputState(QObject *parent)
    : QObject(parent)
    , m_outbox(new DraftOutbox(this))
{
    connect(m_outbox, &DraftOutbox::sendingChanged, this, &NoteInputState::isSendingChanged);
    connect(m_outbox, &DraftOutbox::failed, this, &NoteInputState::draftFailed);
    m_recordingTimer.setInterval(recordingTickMs);
    connect(&m_recordingTimer, &QTimer::timeout, this, &NoteInputState::tick);
}

namespace {

// A recording whose composer has gone: stopped, and its file removed.
QCoro::Task<> discardWith(std::shared_ptr<AudioRecorder> recorder)
{
    // The shared_ptr parameter lives in the coroutine frame and keeps the recorder alive until
    // cancel has answered. Failures are swallowed, since some callers start this and do not wait
    // for it.
    try {
        auto cancelling = recorder->cancel();
        co_await cancelling;
    } catch (const std::exception &) {
    }
}

} // namespace

NoteInputState::~NoteInputState()
{
    // A start still under way is not handled here: startRecording finds its QPointer null and
    // discards the recording itself.
    if (m_isRecording && m_recorder)
        discardWith(m_recorder);
}

QString NoteInputState::attachmentDurationLabel() const
{
    const auto length = m_attachment ? m_attachment->duration : std::nullopt;
    return quillery::recordingDisplayTime(length.value_or(std::chrono::microseconds(0)));
}

QString NoteInputState::recordingDisplayTime() const
{
    return quillery::recordingDisplayTime(m_recordingDuration);
}

void NoteInputState::toggleRecording()
{
    if (m_recorderBusy)
        return;
    if (m_isRecording)
        finishRecording();
    else
        startRecording();
}

void NoteInputState::cancelRecording()
{
    if (m_recorderBusy || !m_isRecording)
        return;
    discardRecording();
}

QCoro::Task<> NoteInputState::startRecording()
{
    QPointer<NoteInputState> self(this);
    m_recorderBusy = true;
    std::shared_ptr<AudioRecorder> recorder;
    try {
        if (!m_services)
            throw ServiceMissingError(AudioRecorderFactory::serviceName);
        const AttachmentStorage storage = attachments();
        if (!m_recorder)
            m_recorder = required(m_services->platform().recorders).create();
        // Held here too: the composer may go while the recorder is still answering.
        recorder = m_recorder;
        auto asking = recorder->checkAccess();
        const MicrophoneAccess access = co_await asking;
        if (!self)
            co_return;
        if (access != MicrophoneAccess::Granted) {
            m_recorderBusy = false;
            showFailure(access == MicrophoneAccess::Denied
                    ? QCoreApplication::translate("Notes", "Microphone permission denied.")
                    : QCoreApplication::translate("Notes", "No microphone found."));
            co_return;
        }
        auto naming = storage.createAudioFilePath();
        const QString path = co_await naming;
        if (!self)
            co_return;
        auto starting = recorder->start(AudioRecordingSettings{}, path);
        co_await starting;
        if (!self) {
            discardWith(recorder);
            co_return;
        }
        m_recordingTimer.stop();
        m_recordingStartedAt.start();
        m_recordingDuration = std::chrono::microseconds(0);
        Q_EMIT recordingDurationChanged();
        setRecording(true);
        m_recordingTimer.start();
        m_recorderBusy = false;
    } catch (const std::exception &) {
        if (!self) {
            if (recorder)
                discardWith(recorder);
            co_return;
        }
        showFailure(QCoreApplication::translate("Notes", "Failed to start recording."));
        m_recorderBusy = false;
        if (m_recorder)
            discardRecording();
    }
}

QCoro::Task<> NoteInputState::finishRecording()
{
    QPointer<NoteInputState> self(this);
    m_recordingTimer.stop();
    m_recorderBusy = true;
    std::shared_ptr<AudioRecorder> recorder = m_recorder;
    std::optional<QString> path;
    try {
        auto stopping = recorder->stop();
        path = co_await stopping;
    } catch (const std::exception &) {
        path.reset();
    }
    if (!self) {
        if (path)
            QFile::remove(*path);
        co_return;
    }
    // The length the ticker measured last: up to one tick short of the recording.
    const std::chrono::microseconds length = m_recordingDuration;
    resetRecording();
    m_recorderBusy = false;
    if (!path) {
        discardWith(recorder);
        Q_EMIT recordingEnded();
        co_return;
    }
    // Replaces an earlier draft attachment; that file stays where it is.
    setAttachment(NoteAttachment{NoteAttachmentType::Audio, *path, length});
    Q_EMIT recordingEnded();
}

QCoro::Task<> NoteInputState::discardRecording()
{
    QPointer<NoteInputState> self(this);
    m_recordingTimer.stop();
    m_recorderBusy = true;
    // A running recording still counts as one until the cancel has ended; the flag and the
    // duration are reset after it.
    auto discarding = discardWith(m_recorder);
    co_await discarding;
    if (!self)
        co_return;
    m_recorderBusy = false;
    resetRecording();
    Q_EMIT recordingEnded();
}

void NoteInputState::resetRecording()
{
    m_recordingTimer.stop();
    // An invalid clock makes a late tick return without touching the duration.
    m_recordingStartedAt.invalidate();
    m_recordingDuration = std::chrono::microseconds(0);
    Q_EMIT recordingDurationChanged();
    setRecording(false);
}

void NoteInputState::tick()
{
    if (!m_recordingStartedAt.isValid())
        return;
    // Read from the clock, not summed from ticks, so late timer events add no drift. 1,500,000,000
    // ns become 1,500,000 microseconds, or 1.5 s.
    m_recordingDuration = std::chrono::microseconds(m_recordingStartedAt.nsecsElapsed() / 1000);
    Q_EMIT recordingDurationChanged();
}

void NoteInputState::setRecording(bool recording)
{
    if (m_isRecording == recording)
        return;
    const bool couldSend = canSend();
    m_isRecording = recording;
    Q_EMIT isRecordingChanged();
    updateCanSend(couldSend);
}

} // namespace quillery
