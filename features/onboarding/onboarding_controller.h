// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chrome/toast_model.h"
#include "platform/app_export.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

namespace quillery {

class Preferences;

// Whether the intro slides have been finished, kept in the preferences
// store. Watchers hear `changed` after each change that they must act on.
class APP_EXPORT OnboardingController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Loaded once at start-up.")
    Q_PROPERTY(bool completed READ completed NOTIFY changed)
    Q_PROPERTY(bool skipped READ skipped NOTIFY changed)

public:
    static constexpr const char *completedKey = "experience.onboarding.completed";
    static constexpr const char *skippedKey = "experience.onboarding.skipped";

    // Reads both flags from the preferences; a finish that cannot be stored
    // is said in `toasts` (may be null).
    OnboardingController(Preferences &preferences, ToastModel *toasts, QObject *parent = nullptr);

    bool completed() const { return m_completed; }
    bool skipped() const { return m_skipped; }

    // A failing write throws PreferencesError; the flags in memory have
    // changed by then and nobody is notified.
    QCoro::Task<> complete();
    // Both flags cleared, so that the slides show again from the first.
    QCoro::Task<> restart();

    // The slides' finish action. When the flag cannot be stored, the user is
    // told and watchers still hear of the change, so the tour does not hang
    // on a button that no longer does anything.
    Q_INVOKABLE void finishTour();
    // The replayed tour's start: the flags cleared, the home screen's slides
    // back. A flag that cannot be cleared is said; the replay goes on.
    Q_INVOKABLE void replayTour();

Q_SIGNALS:
    void changed();
    // finishTour has done its work, whether storing worked or not.
    void tourFinished();

private:
    QCoro::Task<> runFinishTour();
    QCoro::Task<> runReplayTour();

    Preferences *m_preferences;
    QPointer<ToastModel> m_toasts;
    bool m_completed;
    bool m_skipped;
};

} // namespace quillery
