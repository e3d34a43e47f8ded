// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/dialogs/dialog_states.h"

#include "app/services/haptics.h"
#include "app/services/service_registry.h"
#include "features/notes/dialogs/dialog_presenter.h"

namespace quillery {

// Keeps the state behind the dialog cards, the name field, the note editor and the stack picker
// for QML to bind to. A card reaches its one result by two routes: startShrink() parks an answer
// until shrinkFinished() or dismiss() delivers it, while accept() delivers at once. Both end in
// finish(), which does not check m_done itself and relies on its callers for that. The name and
// editor states derive from their fields whether they may be submitted, and the picker model is
// filled by load() and maps a row back to a selection in selectionAt().
void DialogCardState::close()
{
    startShrink(QVariant());
}

// Parks a valid QVariant holding false, where close() parks an invalid one, so a listener can tell
// a refusal from no answer.
void DialogCardState::cancel()
{
    startShrink(false);
}

void DialogCardState::accept(const QVariant &result)
{
    // A click that lands while the card already shrinks changes nothing: the
    // card is on its way out with the answer it was given first.
    if (m_done || m_shrinking)
        return;
    requestLightImpact();
    finish(result);
}

void DialogCardState::dismiss()
{
    if (m_done)
        return;
    // After cancel(), Escape during the animation therefore still yields false, not an empty
    // result.
    finish(m_shrinking ? m_pendingResult : QVariant());
}

void DialogCardState::shrinkFinished()
{
    // The animation may end after dismiss() has already delivered the parked result; the m_done
    // check keeps finished from being emitted twice.
    if (m_shrinking && !m_done)
        finish(m_pendingResult);
}

void DialogCardState::startShrink(const QVariant &result)
{
    // The first shrink wins: cancel() followed by close() still ends with false.
    if (m_done || m_shrinking)
        return;
    // The result and the flag are set before the signals, so a handler that calls shrinkFinished()
    // straight away finds both in place.
    m_pendingResult = result;
    m_shrinking = true;
    Q_EMIT shrinkingChanged();
    Q_EMIT shrinkRequested();
}

void DialogCardState::finish(const QVariant &result)
{
    // Set before the signal, because finished also notifies the done property and a handler may
    // call back into the card. m_shrinking is left as it was.
    m_done = true;
    Q_EMIT finished(result);
}

void StackNameDialogState::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    Q_EMIT textChanged();
}

QVariant StackNameDialogState::currentName() const
{
    return m_currentName ? QVariant(*m_currentName) : QVariant();
}

void StackNameDialogState::setCurrentName(const QVariant &name)
{
    // An undefined or null value from QML means there is no stored name, which turns the rename
    // check in canSubmit() off.
    if (name.isNull() || !name.isValid())
        m_currentName.reset();
    else
        m_currentName = name.toString();
    // textChanged also notifies currentName and canSubmit, so it is emitted here although the text
    // itself stays the same.
    Q_EMIT textChanged();
}

bool StackNameDialogState::canSubmit() const
{
    // With the stored name "Work", the input " Work " trims to the same name and is refused, while
    // "work" is accepted.
    const QString trimmed = m_text.trimmed();
    if (trimmed.isEmpty())
        return false;
    // The stored name is compared exactly: a change of case is a rename.
    return !m_currentName || trimmed != *m_currentName;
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

QString NoteEditorState::mediaKind() const
{
    // A type without a path counts as no attachment, so it gives an empty kind too.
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
    // Blank text with an attachment can be saved until the attachment is marked for removal. The
    // value is cached so that canSaveChanged fires only when it flips, not on each keystroke.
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

int StackPickerModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QHash<int, QByteArray> StackPickerModel::roleNames() const
{
    return {{KindRole, "kind"}, {LabelRole, "label"}, {IconRole, "iconName"}, {IsCurrentRole, "isCurrent"},
            {IsAccentRole, "isAccent"}};
}

QVariant StackPickerModel::data(const QModelIndex &index, int role) const
{
    // Rejects invalid, out-of-range and child indexes before m_rows.at(), which requires a valid
    // position.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case KindRole:
        return row.kind;
    case Qt::DisplayRole:
    case LabelRole:
        return row.label;
    case IconRole:
        return row.icon;
    case IsCurrentRole:
        return row.isCurrent;
    case IsAccentRole:
        return row.kind == QLatin1String("create");
    default:
        return {};
    }
}

void StackPickerModel::load(const QVariantList &stacks, const QVariant &currentStackId)
{
    // Stays empty when the note is in no stack, and the Timeline row is then marked as current.
    std::optional<qint64> current;
    if (currentStackId.isValid() && !currentStackId.isNull())
        current = currentStackId.toLongLong();

    // The rows may change only between the begin and end calls, or attached views would keep stale
    // indexes.
    beginResetModel();
    m_rows.clear();
    m_rows.append({QStringLiteral("timeline"), QStringLiteral("Timeline"), QStringLiteral("clock"), std::nullopt,
                   !current});
    if (!stacks.isEmpty())
        m_rows.append({QStringLiteral("divider"), {}, {}, std::nullopt, false});
    for (const QVariant &entry : stacks) {
        const QVariantMap stack = entry.toMap();
        const qint64 id = stack.value(QStringLiteral("id")).toLongLong();
        // An empty current never equals an id. With current 7 and stacks 3 and 7 the rows are
        // Timeline, divider, 3, 7 (current), divider, create: six in all, against three without
        // stacks. An id that is not in the list leaves no row marked.
        m_rows.append({QStringLiteral("stack"), stack.value(QStringLiteral("name")).toString(), QStringLiteral("folder"),
                       id, current == id});
    }
    m_rows.append({QStringLiteral("divider"), {}, {}, std::nullopt, false});
    m_rows.append({QStringLiteral("create"), QStringLiteral("Create New Stack"), QStringLiteral("plus"), std::nullopt,
                   false});
    endResetModel();
    Q_EMIT countChanged();
}

QVariant StackPickerModel::selectionAt(int row) const
{
    // Row numbers count the dividers, so in a list with stacks the first stack is row 2.
    if (row < 0 || row >= m_rows.size())
        return {};
    const Row &entry = m_rows.at(row);
    if (entry.kind == QLatin1String("timeline"))
        return MacOSStackSelection::timeline().toVariant();
    // The dereference depends on load() giving each "stack" row an id.
    if (entry.kind == QLatin1String("stack"))
        return MacOSStackSelection::stack(*entry.stackId).toVariant();
    if (entry.kind == QLatin1String("create"))
        return MacOSStackSelection::createNew().toVariant();
    return {};
}

} // namespace quillery
