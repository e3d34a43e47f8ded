// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/local/app_database.h"
#include "features/onboarding/onboarding_controller.h"
#include "features/sync/sync_controller.h"
#include "features/updates/update_controller.h"
#include "platform/app_export.h"
#include "theme/theme_controller.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quillery {

// This run of the application as its screens see it: the store, the
// appearance, the tour and the updates that start-up made. QML reads them as
// `Session.database` and so on; the session owns none of them.
class APP_EXPORT AppSession : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Session)
    QML_SINGLETON
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(quillery::AppDatabase *database READ database CONSTANT)
    Q_PROPERTY(quillery::ThemeController *theme READ theme CONSTANT)
    Q_PROPERTY(quillery::OnboardingController *onboarding READ onboarding CONSTANT)
    Q_PROPERTY(quillery::UpdateController *updates READ updates CONSTANT)
    Q_PROPERTY(quillery::SyncController *sync READ sync CONSTANT)

public:
    AppSession(AppDatabase *database, ThemeController *theme, OnboardingController *onboarding,
        UpdateController *updates, SyncController *sync = nullptr, QObject *parent = nullptr);

    QString title() const { return QStringLiteral("Quillery"); }
    AppDatabase *database() const { return m_database; }
    ThemeController *theme() const { return m_theme; }
    OnboardingController *onboarding() const { return m_onboarding; }
    UpdateController *updates() const { return m_updates; }
    SyncController *sync() const { return m_sync; }

    // The screens call this once the first screen a user meets is on its way
    // to the window: the loaded notes page, the slides, or a store problem.
    Q_INVOKABLE void reportFirstScreen();
    bool isFirstScreenReported() const { return m_firstScreenReported; }
    // The embedding calls this once that screen's first frame is drawn.
    void reportFirstFrame();

    // `quillery --capture`: the quick note, over other windows.
    void openQuickNote() { Q_EMIT quickNoteRequested(); }
    // The quick note's window calls this when it has gone and no note of it
    // is still on its way to the store.
    Q_INVOKABLE void reportQuickNoteClosed() { Q_EMIT quickNoteClosed(); }

    // The session start-up gave the engine (giveToEngine).
    static AppSession *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

Q_SIGNALS:
    // Once per run.
    void firstScreenReady();
    // Once per run, after firstScreenReady(): what waits for the first
    // screen to be on the screen starts here (the check of the notes file,
    // sync, the search index).
    void firstFrameShown();
    void quickNoteRequested();
    void quickNoteClosed();

private:
    bool m_firstScreenReported = false;
    bool m_firstFrameReported = false;
    QPointer<AppDatabase> m_database;
    QPointer<ThemeController> m_theme;
    QPointer<OnboardingController> m_onboarding;
    QPointer<UpdateController> m_updates;
    QPointer<SyncController> m_sync;
};

} // namespace quillery
