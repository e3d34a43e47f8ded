// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QQuickWindow>

#include <memory>

namespace quillery {
class AppView;
}

namespace quillery::host {

// The one window of the program, holding App's screens.
class MainWindow : public QQuickWindow {
    Q_OBJECT

public:
    MainWindow();
    ~MainWindow() override;

    // Puts App into the window and registers the platform services App calls.
    void setUp();

    AppView *view() const { return m_view.get(); }

Q_SIGNALS:
    void startFailed();

private:
    std::unique_ptr<AppView> m_view;
};

} // namespace quillery::host
