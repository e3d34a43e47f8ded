// SPDX-License-Identifier: GPL-3.0-or-later
#include "runner/main_window.h"

#include "app/app_session.h"

#include "app/app_view.h"
#include "platform/startup_trace.h"
#include "runner/start_failure_window.h"

#include <QCoreApplication>
#include <QSurfaceFormat>

namespace quillery::host {

MainWindow::MainWindow()
{
    // An alpha channel, so the window's background can be fully transparent.
    QSurfaceFormat surface = format();
    surface.setAlphaBufferSize(8);
    setFormat(surface);
    resize(800, 600);
}

MainWindow::~MainWindow()
{
    // The screens go before the window that shows them.
    m_view.reset();
}

void MainWindow::setUp(const ServiceMaker &make)
{
    // 1. The embedding starts App; its entry point runs on the event loop's first turn.
    m_view = std::make_unique<AppView>();
    connect(m_view.get(), &AppView::startFailed, this, &MainWindow::showFailure);
    connect(m_view.get(), &AppView::firstScreenReady, this, &MainWindow::firstScreenReady);

    // 2.-4. Installing the content must not change the window's frame.
    const QRect frame = geometry();
    m_view->attachTo(this);
    setGeometry(frame);

    // 5. App starts over the window's Qt-backed services.
    PlatformServices services = make(this, m_view->engine());
    traceStartup("services made");
    m_view->start(std::move(services));
}

void MainWindow::showFailure(const QString &message)
{
    hide();
    m_failure = std::make_unique<StartFailureWindow>(message);
    connect(m_failure.get(), &StartFailureWindow::quitRequested, this, &MainWindow::quitAfterFailure);
    m_failure->show();
    Q_EMIT startFailed(message);
}

void MainWindow::openQuickNote()
{
    const auto open = [this] {
        AppSession *session = m_view ? m_view->objects().session.get() : nullptr;
        if (!session)
            return;
        // A start for the quick note alone ends with it, unless the window came forward meanwhile.
        connect(session, &AppSession::quickNoteClosed, this, &MainWindow::endIfOnlyQuickNote, Qt::UniqueConnection);
        session->openQuickNote();
    };
    if (m_view && m_view->isStarted())
        open();
    else if (m_view)
        connect(m_view.get(), &AppView::started, this, open, Qt::SingleShotConnection);
}

void MainWindow::endIfOnlyQuickNote()
{
    if (property(startsHiddenProperty).toBool())
        QCoreApplication::quit();
}

void MainWindow::bringToFront()
{
    setStartsHidden(false);
    if (windowStates() & Qt::WindowMinimized)
        setWindowStates(windowStates() & ~Qt::WindowMinimized);
    show();
    raise();
    requestActivate();
}

} // namespace quillery::host
