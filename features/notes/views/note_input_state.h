// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/notes/model/note_attachment.h"
#include "features/notes/views/draft_receiver.h"
#include "platform/app_export.h"

#include <QObject>
#include <QPointer>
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
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(bool hasText READ hasText NOTIFY textChanged)
    Q_PROPERTY(bool canSend READ canSend NOTIFY canSendChanged)
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY isRecordingChanged)
    Q_PROPERTY(bool isSending READ isSending NOTIFY isSendingChanged)
    Q_PROPERTY(bool hasLongRun READ hasLongRun NOTIFY hasLongRunChanged)
    Q_PROPERTY(QString linkPreviewUrl READ linkPreviewUrl NOTIFY linkPreviewUrlChanged)
    Q_PROPERTY(bool hasAttachment READ hasAttachment NOTIFY attachmentChanged)
    Q_PROPERTY(QString attachmentType READ attachmentType NOTIFY attachmentChanged)
    Q_PROPERTY(QString attachmentPath READ attachmentPath NOTIFY attachmentChanged)

public:
    // The longest note the composer takes, in UTF-16 code units. The field
    // lays out what it holds on every change; past this, a paste without
    // line breaks keeps it busy for seconds.
    static constexpr int maxLength = 100000;

    using QObject::QObject;

    DraftReceiver *receiver() const { return m_receiver; }
    void setReceiver(DraftReceiver *receiver);

    QString text() const { return m_text; }
    bool hasText() const { return !m_text.trimmed().isEmpty(); }
    bool canSend() const { return !m_isRecording && !m_isSending && (hasText() || m_attachment.has_value()); }
    // A draft is on its way to the store; it stays in the composer until stored.
    bool isSending() const { return m_isSending; }
    // The text holds a run of characters too long to wrap at word boundaries
    // in good time (a pasted blob): the field wraps it anywhere instead.
    bool hasLongRun() const { return m_hasLongRun; }
    bool isRecording() const { return m_isRecording; }
    QString linkPreviewUrl() const { return m_linkPreviewUrl; }
    bool hasAttachment() const { return m_attachment.has_value(); }
    QString attachmentType() const;
    QString attachmentPath() const { return m_attachment ? m_attachment->path : QString(); }
    const std::optional<NoteAttachment> &attachment() const { return m_attachment; }

    // Every edit the user makes in the field.
    Q_INVOKABLE void handleTextChanged(const QString &text);
    // Sends the draft when there is something to send; true when it did. The
    // draft stays until it is stored, then the field is cleared and keeps the
    // focus (textCleared); a draft that could not be stored stays to be sent again.
    Q_INVOKABLE bool submit();
    Q_INVOKABLE void clearAttachment();
    // Whether the clipboard's text may be pasted over `replacedLength` code
    // units of the draft; when the note would grow past maxLength, says so
    // and refuses.
    Q_INVOKABLE bool acceptPaste(int replacedLength);
    // Lets the user choose a photo and stores a copy as the draft attachment;
    // says "Unable to pick image." when that fails.
    Q_INVOKABLE void pickImage();

    void setAttachment(std::optional<NoteAttachment> attachment);
    void setRecording(bool recording);

Q_SIGNALS:
    void receiverChanged();
    void textChanged();
    void canSendChanged();
    void isRecordingChanged();
    void isSendingChanged();
    void hasLongRunChanged();
    void linkPreviewUrlChanged();
    void attachmentChanged();
    // The draft went out: the field empties itself and takes the focus.
    void textCleared();

private:
    static QString tooLongMessage(qsizetype length);
    void updateCanSend(bool before);
    void setSending(bool sending);
    QCoro::Task<> send(NoteDraft draft);
    void clearDraft();
    QCoro::Task<> pickImageAsync();

    QPointer<DraftReceiver> m_receiver;
    QString m_text;
    QString m_linkPreviewUrl;
    std::optional<NoteAttachment> m_attachment;
    bool m_isRecording = false;
    bool m_isSending = false;
    bool m_hasLongRun = false;
};

} // namespace quillery
