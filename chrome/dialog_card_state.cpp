// SPDX-License-Identifier: GPL-3.0-or-later
#include "chrome/dialog_card_state.h"

namespace quillery {

void DialogCardState::close()
{
    startShrink(QVariant());
}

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
    finish(result);
}

void DialogCardState::dismiss()
{
    if (m_done)
        return;
    finish(m_shrinking ? m_pendingResult : QVariant());
}

void DialogCardState::shrinkFinished()
{
    if (m_shrinking && !m_done)
        finish(m_pendingResult);
}

void DialogCardState::startShrink(const QVariant &result)
{
    if (m_done || m_shrinking)
        return;
    m_pendingResult = result;
    m_shrinking = true;
    Q_EMIT shrinkingChanged();
    Q_EMIT shrinkRequested();
}

void DialogCardState::finish(const QVariant &result)
{
    m_done = true;
    Q_EMIT finished(result);
}

} // namespace quillery
