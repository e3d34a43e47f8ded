// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace quillery {

// The note editor: the edited text, the attachment the note carries and
// whether it is marked for removal. A very long note is edited a part at a
// time: laying out a whole megabyte in one text field holds the window for
// seconds, a part of it takes a few milliseconds.
class APP_EXPORT NoteEditorState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The note's text as the editor opens; split into parts when long.
    Q_PROPERTY(QString content READ content WRITE setContent NOTIFY partChanged)
    // The part being edited, as the text field shows it.
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // The text the field starts from when a part is opened.
    Q_PROPERTY(QString partText READ partText NOTIFY partChanged)
    Q_PROPERTY(int partCount READ partCount NOTIFY partChanged)
    Q_PROPERTY(int partIndex READ partIndex NOTIFY partChanged)
    Q_PROPERTY(QString attachmentType READ attachmentType WRITE setAttachmentType NOTIFY attachmentChanged)
    Q_PROPERTY(QString attachmentPath READ attachmentPath WRITE setAttachmentPath NOTIFY attachmentChanged)
    Q_PROPERTY(bool hasAttachment READ hasAttachment NOTIFY attachmentChanged)
    Q_PROPERTY(int mediaKind READ mediaKind NOTIFY attachmentChanged)
    Q_PROPERTY(QString kindLabel READ kindLabel NOTIFY attachmentChanged)
    Q_PROPERTY(bool removeAttachment READ removeAttachment WRITE setRemoveAttachment NOTIFY removeAttachmentChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY canSaveChanged)

public:
    // Notes longer than this are edited in parts of about `partLength` code units.
    static constexpr qsizetype pagedLength = 100000;
    static constexpr qsizetype partLength = 50000;

    using QObject::QObject;

    QString content() const;
    void setContent(const QString &content);
    QString partText() const { return m_parts.value(m_partIndex); }
    int partCount() const { return int(m_parts.size()); }
    int partIndex() const { return m_partIndex; }
    // Keeps the edits of the part shown and opens another.
    Q_INVOKABLE void goToPart(int index);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QString attachmentType() const { return m_attachmentType; }
    void setAttachmentType(const QString &type);
    QString attachmentPath() const { return m_attachmentPath; }
    void setAttachmentPath(const QString &path);
    bool hasAttachment() const { return !m_attachmentType.isEmpty() && !m_attachmentPath.isEmpty(); }
    // AttachmentType.Image or .Audio when the kind has a media view, otherwise -1.
    int mediaKind() const;
    QString kindLabel() const;
    bool removeAttachment() const { return m_removeAttachment; }
    void setRemoveAttachment(bool remove);
    bool canSave() const;

    Q_INVOKABLE void toggleAttachmentRemoval();
    // {content: the whole text, trimmed, removeAttachment}
    Q_INVOKABLE QVariantMap result() const;

Q_SIGNALS:
    void textChanged();
    void partChanged();
    void attachmentChanged();
    void removeAttachmentChanged();
    void canSaveChanged();

private:
    void updateCanSave();

    // Notes whether the parts other than the one shown hold any text.
    void noteOtherParts();

    QStringList m_parts{QString()};
    int m_partIndex = 0;
    bool m_othersHaveText = false;
    QString m_text;
    QString m_attachmentType;
    QString m_attachmentPath;
    bool m_removeAttachment = false;
    bool m_canSave = false;
};

} // namespace quillery
