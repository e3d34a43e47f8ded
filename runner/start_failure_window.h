// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QQuickWindow>
#include <QString>

#include <memory>

class QQmlEngine;

namespace quillery::host {

// What the user sees when App could not start: a small window that says why,
// with a Quit button. It needs no part of App, which may be what failed.
class StartFailureWindow : public QQuickWindow {
    Q_OBJECT

public:
    explicit StartFailureWindow(const QString &message);
    ~StartFailureWindow() override;

Q_SIGNALS:
    // Quit was pressed or the window closed.
    void quitRequested();

protected:
    bool event(QEvent *event) override;

private:
    std::unique_ptr<QQmlEngine> m_engine;
};

} // namespace quillery::host
