// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/my_app.h"

#include "data/local/app_database.h"

#include <QJSEngine>

#include <utility>

namespace quillery {

namespace {
// Holds the one root of the process, which C++ reads through current() and QML receives through
// create(). The pointer is guarded, so it turns null when the root is destroyed.
QPointer<MyApp> s_current;
}

MyApp::MyApp(AppDatabase *database, ThemeController *theme, OnboardingController *onboarding, UpdateController *updates,
             QObject *parent)
    : QObject(parent)
    , m_database(database)
    , m_theme(theme)
    , m_onboarding(onboarding)
    , m_updates(updates)
{
}

MyApp *MyApp::current()
{
    return s_current;
}

void MyApp::setCurrent(MyApp *root)
{
    s_current = root;
}

MyApp *MyApp::create(QQmlEngine *, QJSEngine *)
{
    Q_ASSERT_X(s_current, "MyApp::create", "the root is installed before any QML asks for it");
    // The root belongs to start-up, not to the QML engine.
    QJSEngine::setObjectOwnership(s_current.data(), QJSEngine::CppOwnership);
    return s_current;
}

void MyApp::reportFirstScreen()
{
    // exchange() sets the flag and yields its old value, so the second and later calls stop here.
    if (std::exchange(m_firstScreenReported, true))
        return;
    Q_EMIT firstScreenReady();
}

} // namespace quillery
