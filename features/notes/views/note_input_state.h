// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chrome/app_services.h"
#include "features/notes/model/attachment_storage.h"
#include "features/notes/model/note_attachment.h"
#include "features/notes/views/draft_outbox.h"
#include "features/notes/views/draft_receiver.h"
#include "features/notes/views/incoming_content.h"
#include "platform/app_export.h"
#include "platform/audio_recorder.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quillery {

// The composer's state: the draft text, the draft attachment and the link the
// text holds. The QML field reports every edit; Enter and the send button
// call submit().
class APP_EXPORT NoteInputState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quillery::DraftReceiver *receiver READ receiver WRITE setReceiver NOTIFY receiverChanged)
    // The file dialog, the microphone, the attachments folder and the toasts
    // of this run.
    Q_PROPERTY(quillery::AppServices *services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(bool hasText READ hasText NOTIFY textChanged)
    Q_PROPERTY(bool canSend READ canSend NOTIFY canSendChanged)
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY isRecordingChanged)
    Q_PROPERTY(QString recordingDisplayTime READ recordingDisplayTime NOTIFY recordingDurationChanged)
    Q_PROPERTY(bool isSending READ isSending NOTIFY isSendingChanged)
    // The drafts sent and not yet stored, and those that could not be.
    Q_PROPERTY(quillery::DraftOutbox *outbox READ outbox CONSTANT)
    Q_PROPERTY(bool hasLongRun READ hasLongRun NOTIFY hasLongRunChanged)
    Q_PROPERTY(QString linkPreviewUrl READ linkPreviewUrl NOTIFY linkPreviewUrlChanged)
    Q_PROPERTY(bool hasAttachment READ hasAttachment NOTIFY attachmentChanged)
    Q_PROPERTY(int attachmentType READ attachmentType NOTIFY attachmentChanged)
    Q_PROPERTY(QString attachmentPath READ attachmentPath NOTIFY attachmentChanged)
    // A voice draft's length as its preview shows it ("01:05").
    Q_PROPERTY(QString attachmentDurationLabel READ attachmentDurationLabel NOTIFY attachmentChanged)

public:
    // The longest note the composer takes, in UTF-16 code units. The field
    // lays out what it holds on every change; past this, a paste without
    // line breaks keeps it busy for seconds.
    static constexpr int maxLength = 100000;
    // "Notes can be at most 100,000 characters…": why a note of `length` is refused.
    static QString tooLongMessage(qsizetype length);

    // How often the recording's clock is read.
    static constexpr int recordingTickMs = 200;

    explicit NoteInputState(QObject *parent = nullptr);
    ~NoteInputState() override;

    DraftReceiver *receiver() const { return m_receiver; }
    void setReceiver(DraftReceiver *receiver);
    AppServices *services() const { return m_services; }
    void setServices(AppServices *services);

    QString text() const { return m_text; }
    bool hasText() const { return !m_text.trimmed().isEmpty(); }
    bool canSend() const { return !m_isRecording && (hasText() || m_attachment.has_value()); }
    // Drafts are on their way to the store. The field is free meanwhile:
    // what is typed now is the next draft.
    bool isSending() const { return m_outbox->sending() > 0; }
    DraftOutbox *outbox() const { return m_outbox; }
    // The text holds a run of characters too long to wrap at word boundaries
    // in good time (a pasted blob): the field wraps it anywhere instead.
    bool hasLongRun() const { return m_hasLongRun; }
    bool isRecording() const { return m_isRecording; }
    // The recording's length as the ticker last measured it.
    std::chrono::microseconds recordingDuration() const { return m_recordingDuration; }
    QString recordingDisplayTime() const;
    QString linkPreviewUrl() const { return m_linkPreviewUrl; }
    bool hasAttachment() const { return m_attachment.has_value(); }
    // AttachmentType.Image or .Audio, or -1 without an attachment.
    int attachmentType() const;
    QString attachmentPath() const { return m_attachment ? m_attachment->path : QString(); }
    QString attachmentDurationLabel() const;
    const std::optional<NoteAttachment> &attachment() const { return m_attachment; }

    // Every edit the user makes in the field.
    Q_INVOKABLE void handleTextChanged(const QString &text);
    // Sends the draft when there is something to send; true when it did. The
    // field is cleared at once and keeps the focus (textCleared); the draft
    // waits in the outbox until it is stored. One that could not be stored
    // comes back into the field when the field is empty, and otherwise stays
    // in the outbox, marked, for restoreDraft() or a retry.
    Q_INVOKABLE bool submit();
    // A failed draft back into the composer: its text after what the field
    // holds, its attachment when the draft has none yet.
    Q_INVOKABLE void restoreDraft(quint64 draftId);
    Q_INVOKABLE void clearAttachment();
    // Whether the clipboard's text may be pasted over `replacedLength` code
    // units of the draft; when the note would grow past maxLength, says so
    // and refuses.
    Q_INVOKABLE bool acceptPaste(int replacedLength);
    // The same for `insertedLength` code units of dropped text.
    Q_INVOKABLE bool acceptInsert(int insertedLength, int replacedLength);
    // Lets the user choose a photo and stores a copy as the draft attachment;
    // says "Unable to pick image." when that fails.
    Q_INVOKABLE void pickImage();
    // Ctrl+V: a picture on the clipboard (a screenshot, an image copied in a
    // browser) or a file manager's list of files becomes the draft's
    // attachment, a copy in the attachments folder, and true is returned;
    // text is left to the field.
    Q_INVOKABLE bool pasteAttachment();
    // What was dropped on the page or the thread: the first photo or sound of
    // the files is attached and the rest named in a notice; text and links
    // (a browser's files too, which are never fetched) come back through
    // textDropped for the field.
    Q_INVOKABLE void takeDrop(const QList<QUrl> &urls, const QString &text);

    // The microphone button and the indicator's Stop: starts a recording,
    // or finishes the one running into the draft's voice note.
    Q_INVOKABLE void toggleRecording();
    // Stops the recording and drops its file; the draft stays as it was.
    Q_INVOKABLE void cancelRecording();

    void setAttachment(std::optional<NoteAttachment> attachment);

Q_SIGNALS:
    void receiverChanged();
    void servicesChanged();
    void textChanged();
    void canSendChanged();
    void isRecordingChanged();
    void recordingDurationChanged();
    void isSendingChanged();
    void hasLongRunChanged();
    void linkPreviewUrlChanged();
    void attachmentChanged();
    // The draft went out: the field empties itself and takes the focus.
    void textCleared();
    // A draft came back: the field shows this text, the cursor at its end.
    void textRestored(const QString &text);
    // Dropped text, for the field to insert where its cursor is.
    void textDropped(const QString &text);
    // A recording ended (kept or dropped): the field takes the keyboard
    // again, so Enter sends the voice note as it sends text.
    void recordingEnded();

private:
    void showFailure(const QString &message);
    // Where pictures and recordings are stored; fails when the platform
    // names no folder for them.
    AttachmentStorage attachments() const;
    void updateCanSend(bool before);
    void draftFailed(quint64 draftId);
    void clearDraft();
    QCoro::Task<> pickImageAsync();
    QCoro::Task<> startRecording();
    QCoro::Task<> finishRecording();
    QCoro::Task<> discardRecording();
    void setRecording(bool recording);
    void resetRecording();
    void tick();
    void attachFiles(const IncomingFiles &files);
    QCoro::Task<> attachFile(QString path, NoteAttachmentType kind);
    QCoro::Task<> attachPicture(QImage picture);
    void showNotice(const QString &message);

    QPointer<DraftReceiver> m_receiver;
    QPointer<AppServices> m_services;
    QString m_text;
    QString m_linkPreviewUrl;
    std::optional<NoteAttachment> m_attachment;
    bool m_isRecording = false;
    // One recorder for the composer's life; made at the first recording.
    std::shared_ptr<AudioRecorder> m_recorder;
    // A start or stop is under way: the button does nothing meanwhile.
    bool m_recorderBusy = false;
    QTimer m_recordingTimer;
    QElapsedTimer m_recordingStartedAt;
    std::chrono::microseconds m_recordingDuration{0};
    DraftOutbox *m_outbox;
    bool m_hasLongRun = false;
};

} // namespace quillery
