// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/app_session.h"

#include "platform/startup_trace.h"

#include "chrome/engine_objects.h"

#include <utility>

namespace quillery {

AppSession::AppSession(AppDatabase *database, ThemeController *theme, OnboardingController *onboarding,
    UpdateController *updates, SyncController *sync, QObject *parent)
    : QObject(parent)
    , m_database(database)
    , m_theme(theme)
    , m_onboarding(onboarding)
    , m_updates(updates)
    , m_sync(sync)
{
}

AppSession *AppSession::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    return singletonFromEngine<AppSession>(qmlEngine);
}

void AppSession::reportFirstScreen()
{
    traceStartup("first screen ready");
    if (std::exchange(m_firstScreenReported, true))
        return;
    Q_EMIT firstScreenReady();
}

void AppSession::reportFirstFrame()
{
    if (!m_firstScreenReported || std::exchange(m_firstFrameReported, true))
        return;
    Q_EMIT firstFrameShown();
}

} // namespace quillery
