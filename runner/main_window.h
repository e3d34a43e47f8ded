// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runner/services/qt_platform_services.h"

#include <QQuickWindow>

#include <functional>
#include <memory>

namespace quillery {
class AppView;
}

namespace quillery::host {

class StartFailureWindow;

// The one window of the program, holding App's screens.
class MainWindow : public QQuickWindow {
    Q_OBJECT

public:
    MainWindow();
    ~MainWindow() override;

    // What App runs on in this window; the program's are the Qt-backed ones.
    using ServiceMaker = std::function<PlatformServices(QQuickWindow *window, QQmlEngine *engine)>;

    // Puts App into the window and starts it over the services `make` gives.
    void setUp(const ServiceMaker &make = makeQtPlatformServices);

    AppView *view() const { return m_view.get(); }
    // Shown in place of this window when App could not start; null before.
    StartFailureWindow *failureWindow() const { return m_failure.get(); }

    // Comes forward: shown, raised and focused (a second start asked for it).
    void bringToFront();

    // Started for a quick note alone: App starts, but the window stays
    // hidden until it is brought to the front.
    static constexpr const char *startsHiddenProperty = "quilleryStartsHidden";
    void setStartsHidden(bool hidden) { setProperty(startsHiddenProperty, hidden); }
    // Opens the quick note once App has started.
    void openQuickNote();

Q_SIGNALS:
    // App could not start; the failure window says why and its Quit ends the program.
    void startFailed(const QString &message);
    void quitAfterFailure();
    // The first screen is set; the next frame shows it.
    void firstScreenReady();

private:
    void showFailure(const QString &message);
    void endIfOnlyQuickNote();

    std::unique_ptr<AppView> m_view;
    std::unique_ptr<StartFailureWindow> m_failure;
};

} // namespace quillery::host
