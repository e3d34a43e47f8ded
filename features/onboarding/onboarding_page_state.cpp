// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/onboarding/onboarding_page_state.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace quillery {

// Tracks the scrolled slide area and decides what the button does, taking the slide count from a
// model that is its child object. handleNext just returns the next index; m_index follows once the
// scrolling reaches updatePosition.
OnboardingPageState::OnboardingPageState(QObject *parent)
    : QObject(parent)
    , m_slides(new OnboardingSlideModel(this))
{
}

int OnboardingPageState::count() const
{
    return m_slides->rowCount();
}

QString OnboardingPageState::buttonLabel() const
{
    return isLastSlide() ? QCoreApplication::translate("Onboarding", "Get Started")
                         : QCoreApplication::translate("Onboarding", "Continue");
}

void OnboardingPageState::updatePosition(qreal offset, qreal pageWidth)
{
    if (pageWidth <= 0)
        return;
    // Past the halfway point the next slide fills more of the area.
    const int index = std::clamp(int(std::floor(offset / pageWidth + 0.5)), 0, count() - 1);
    // At a width of 400, offset 199 gives slide 0 and 200 gives slide 1. The clamp holds
    // overscrolling at the first or last slide.
    if (index == m_index)
        return;
    m_index = index;
    Q_EMIT currentIndexChanged();
}

int OnboardingPageState::handleNext()
{
    if (m_index < count() - 1)
        return m_index + 1;
    Q_EMIT finishRequested();
    return -1;
}

} // namespace quillery
