// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace quillery {

// The note editor: the edited text, the attachment the note carries and
// whether it is marked for removal.
class APP_EXPORT NoteEditorState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString attachmentType READ attachmentType WRITE setAttachmentType NOTIFY attachmentChanged)
    Q_PROPERTY(QString attachmentPath READ attachmentPath WRITE setAttachmentPath NOTIFY attachmentChanged)
    Q_PROPERTY(bool hasAttachment READ hasAttachment NOTIFY attachmentChanged)
    Q_PROPERTY(QString mediaKind READ mediaKind NOTIFY attachmentChanged)
    Q_PROPERTY(QString kindLabel READ kindLabel NOTIFY attachmentChanged)
    Q_PROPERTY(bool removeAttachment READ removeAttachment NOTIFY removeAttachmentChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY canSaveChanged)

public:
    using QObject::QObject;

    QString text() const { return m_text; }
    void setText(const QString &text);
    QString attachmentType() const { return m_attachmentType; }
    void setAttachmentType(const QString &type);
    QString attachmentPath() const { return m_attachmentPath; }
    void setAttachmentPath(const QString &path);
    bool hasAttachment() const { return !m_attachmentType.isEmpty() && !m_attachmentPath.isEmpty(); }
    // "image" or "audio" when the kind has a media view, otherwise empty.
    QString mediaKind() const;
    QString kindLabel() const;
    bool removeAttachment() const { return m_removeAttachment; }
    bool canSave() const;

    Q_INVOKABLE void toggleAttachmentRemoval();
    // {content: trimmed text, removeAttachment}
    Q_INVOKABLE QVariantMap result() const;

Q_SIGNALS:
    void textChanged();
    void attachmentChanged();
    void removeAttachmentChanged();
    void canSaveChanged();

private:
    void updateCanSave();

    QString m_text;
    QString m_attachmentType;
    QString m_attachmentPath;
    bool m_removeAttachment = false;
    bool m_canSave = false;
};

} // namespace quillery
