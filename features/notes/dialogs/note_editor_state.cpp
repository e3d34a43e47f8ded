// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/dialogs/note_editor_state.h"

namespace quillery {

void NoteEditorState::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    Q_EMIT textChanged();
    updateCanSave();
}

void NoteEditorState::setAttachmentType(const QString &type)
{
    if (m_attachmentType == type)
        return;
    m_attachmentType = type;
    Q_EMIT attachmentChanged();
    updateCanSave();
}

void NoteEditorState::setAttachmentPath(const QString &path)
{
    if (m_attachmentPath == path)
        return;
    m_attachmentPath = path;
    Q_EMIT attachmentChanged();
    updateCanSave();
}

QString NoteEditorState::mediaKind() const
{
    if (!hasAttachment())
        return {};
    if (m_attachmentType == QLatin1String("image") || m_attachmentType == QLatin1String("audio"))
        return m_attachmentType;
    return {};
}

QString NoteEditorState::kindLabel() const
{
    return m_attachmentType == QLatin1String("audio") ? QStringLiteral("Voice Note")
                                                      : QStringLiteral("Image Attachment");
}

bool NoteEditorState::canSave() const
{
    return m_canSave;
}

void NoteEditorState::updateCanSave()
{
    const bool canSave = !m_text.trimmed().isEmpty() || (hasAttachment() && !m_removeAttachment);
    if (canSave == m_canSave)
        return;
    m_canSave = canSave;
    Q_EMIT canSaveChanged();
}

void NoteEditorState::toggleAttachmentRemoval()
{
    m_removeAttachment = !m_removeAttachment;
    Q_EMIT removeAttachmentChanged();
    updateCanSave();
}

QVariantMap NoteEditorState::result() const
{
    return {{QStringLiteral("content"), m_text.trimmed()},
            {QStringLiteral("removeAttachment"), m_removeAttachment}};
}

} // namespace quillery
