// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/dialogs/stack_name_dialog_state.h"

namespace quillery {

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
    if (name.isNull() || !name.isValid())
        m_currentName.reset();
    else
        m_currentName = name.toString();
    Q_EMIT textChanged();
}

bool StackNameDialogState::canSubmit() const
{
    const QString trimmed = m_text.trimmed();
    if (trimmed.isEmpty())
        return false;
    // The stored name is compared exactly: a change of case is a rename.
    return !m_currentName || trimmed != *m_currentName;
}

} // namespace quillery
