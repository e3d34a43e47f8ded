// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/onboarding/onboarding_slide_model.h"
#include "platform/app_export.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace quillery {

// The tour's state: which slide fills most of the area, the button's label
// and what the button does. It finishes through `finishRequested`; the page
// does not close itself.
class APP_EXPORT OnboardingPageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(int count READ count CONSTANT)
    Q_PROPERTY(bool isLastSlide READ isLastSlide NOTIFY currentIndexChanged)
    Q_PROPERTY(QString buttonLabel READ buttonLabel NOTIFY currentIndexChanged)
    Q_PROPERTY(quillery::OnboardingSlideModel *slides READ slides CONSTANT)

public:
    static constexpr int moveMs = 320;

    explicit OnboardingPageState(QObject *parent = nullptr);

    int currentIndex() const { return m_index; }
    int count() const;
    bool isLastSlide() const { return m_index == count() - 1; }
    QString buttonLabel() const;
    OnboardingSlideModel *slides() const { return m_slides; }

    // The slide area moved: `offset` is its scroll position, `pageWidth` the
    // width of one slide. The slide that fills most of the area is current.
    Q_INVOKABLE void updatePosition(qreal offset, qreal pageWidth);
    // The button. Returns the slide to move to, or -1 when it finished.
    Q_INVOKABLE int handleNext();

Q_SIGNALS:
    void currentIndexChanged();
    void finishRequested();

private:
    OnboardingSlideModel *m_slides;
    int m_index = 0;
};

} // namespace quillery
