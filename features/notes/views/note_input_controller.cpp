// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/views/note_input_controller.h"

namespace quillery {

// Passes a focus request on to the attached composer and drops it when there is none.
void NoteInputController::focusComposer()
{
    if (m_composer)
        Q_EMIT focusRequested();
}

void NoteInputController::attach(QObject *composer)
{
    m_composer = composer;
}

void NoteInputController::detach(QObject *composer)
{
    // A new composer may attach before the old one detaches; it must stay.
    if (m_composer == composer)
        m_composer = nullptr;
}

} // namespace quillery
