// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/dialogs/note_editor_state.h"

#include "data/local/note_attachment_type.h"

#include "features/notes/model/note_text.h"

#include <QCoreApplication>

namespace quillery {

namespace {

// Cuts the text into parts of about `length` code units, at a line break
// where one is near the end of a part, else at a space, never inside a
// character. Joined again, the parts give the text exactly.
QStringList partsOf(const QString &text, qsizetype length)
{
    QStringList parts;
    qsizetype start = 0;
    while (text.size() - start > length) {
        const qsizetype window = start + length;
        // A break is accepted only in the last quarter of the window, so parts do not get too
        // short. With length 1000 and start 0, a line break at 900 ends the part there, while one
        // at 600 is passed over and a space is sought from 999 down to 750.
        const qsizetype floor = start + length * 3 / 4;
        qsizetype cut = text.lastIndexOf(QLatin1Char('\n'), window - 1);
        if (cut < floor) {
            cut = window - 1;
            while (cut >= floor && !text.at(cut).isSpace())
                --cut;
        }
        // Neither break was found. cut is the index of the last unit kept, hence the -1.
        // leftWhole() must return at least one unit, since start advances only by what it keeps.
        if (cut < floor)
            cut = start + NoteText::leftWhole(text.mid(start, length), length).size() - 1;
        // The line break or space stays at the end of its part, so joining needs no separator.
        parts.append(text.mid(start, cut + 1 - start));
        start = cut + 1;
    }
    parts.append(text.mid(start));
    return parts;
}

} // namespace

QString NoteEditorState::content() const
{
    if (m_parts.size() == 1)
        return m_text;
    QString whole;
    // The entry in m_parts for the open part may be out of date, since edits go to m_text until
    // goToPart() writes them back.
    for (int i = 0; i < m_parts.size(); ++i)
        whole += i == m_partIndex ? m_text : m_parts.at(i);
    return whole;
}

void NoteEditorState::setContent(const QString &content)
{
    m_parts = content.size() > pagedLength ? partsOf(content, partLength) : QStringList{content};
    m_partIndex = 0;
    noteOtherParts();
    Q_EMIT partChanged();
    setText(m_parts.first());
    // setText() returns early when the text is unchanged, but the other parts may have changed, so
    // the check is repeated here.
    updateCanSave();
}

void NoteEditorState::goToPart(int index)
{
    if (index < 0 || index >= m_parts.size() || index == m_partIndex)
        return;
    // Stores the edits before the index moves; otherwise content() would later read the old text
    // of this part.
    m_parts[m_partIndex] = m_text;
    m_partIndex = index;
    noteOtherParts();
    Q_EMIT partChanged();
    setText(m_parts.at(index));
    updateCanSave();
}

void NoteEditorState::noteOtherParts()
{
    // The other parts cannot change while one is being edited, so this scan runs only on loading
    // or switching and typing need not trim them all again.
    m_othersHaveText = false;
    for (int i = 0; i < m_parts.size(); ++i) {
        if (i != m_partIndex && !m_parts.at(i).trimmed().isEmpty()) {
            m_othersHaveText = true;
            return;
        }
    }
}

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

int NoteEditorState::mediaKind() const
{
    return hasAttachment() ? attachmentTypeValue(m_attachmentType) : -1;
}

QString NoteEditorState::kindLabel() const
{
    return m_attachmentType == QLatin1String("audio") ? QCoreApplication::translate("Notes", "Voice Note")
                                                      : QCoreApplication::translate("Notes", "Image Attachment");
}

bool NoteEditorState::canSave() const
{
    return m_canSave;
}

void NoteEditorState::updateCanSave()
{
    // Clearing the open part of a long note still leaves it savable as long as another part has
    // text.
    const bool canSave = !m_text.trimmed().isEmpty() || (hasAttachment() && !m_removeAttachment) || m_othersHaveText;
    if (canSave == m_canSave)
        return;
    m_canSave = canSave;
    Q_EMIT canSaveChanged();
}

void NoteEditorState::setRemoveAttachment(bool remove)
{
    if (m_removeAttachment != remove)
        toggleAttachmentRemoval();
}

void NoteEditorState::toggleAttachmentRemoval()
{
    m_removeAttachment = !m_removeAttachment;
    Q_EMIT removeAttachmentChanged();
    updateCanSave();
}

QVariantMap NoteEditorState::result() const
{
    return {{QStringLiteral("content"), content().trimmed()}, {QStringLiteral("removeAttachment"), m_removeAttachment}};
}

} // namespace quillery
