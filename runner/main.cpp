// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pending_answer.h"
#include "platform/startup_trace.h"
#include "runner/app_delegate.h"
#include "runner/app_identity.h"
#include "runner/graphics_backend.h"
#include "runner/main_window.h"
#include "runner/single_instance.h"
#include "runner/wayland_seat.h"

#include <QGuiApplication>
#include <QStandardPaths>

#include <atomic>
#include <cstdlib>

#include <unistd.h>

namespace {

// Set while the event loop runs. Qt ends the process with exit() from inside
// the loop when the display connection breaks; the static destructors would
// then run while the window, the store and its worker thread still live, and
// race them. A process leaving that way leaves at once instead: the store is
// safe against an end at any moment, like a kill.
std::atomic<bool> running{false};
QtMessageHandler previousHandler = nullptr;

void leaveAtOnceIfRunning()
{
    if (running.load())
        _exit(1);
}

void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (previousHandler)
        previousHandler(type, context, message);
    // Said right before that exit(); statics registered after ours would go first.
    if (running.load() && message.startsWith(QLatin1String("The X11 connection broke")))
        _exit(1);
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication::setApplicationName(QStringLiteral("Quillery"));
    quillery::host::choosePlatformTheme();
    quillery::host::chooseSceneRendererForThisMachine();
    quillery::host::avoidSeatlessTextInput();
    QGuiApplication application(argc, argv);
    quillery::traceStartup("application made");
    quillery::host::AppDelegate::applyTo(application);
    quillery::host::identifyApplication(application);

    // A second start on the same data folder brings the running window forward instead.
    quillery::host::SingleInstance instance(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    if (!instance.claim())
        return 0;

    quillery::host::MainWindow window;
    quillery::traceStartup("window made");
    window.setUp();
    quillery::traceStartup("window set up");
    QObject::connect(&instance, &quillery::host::SingleInstance::activationRequested, &window,
        &quillery::host::MainWindow::bringToFront);
    // A failed start ends when the user has read why, with a failing exit code.
    QObject::connect(&window, &quillery::host::MainWindow::startFailed, &application,
        [&application] { application.setQuitOnLastWindowClosed(false); });
    QObject::connect(
        &window, &quillery::host::MainWindow::quitAfterFailure, &application, [] { QCoreApplication::exit(1); });

    // For measuring the start: end with status 0 right after the first frame
    // that shows the first screen.
    if (application.arguments().contains(QStringLiteral("--quit-after-first-frame"))) {
        QObject::connect(&window, &quillery::host::MainWindow::firstScreenReady, &window, [&window] {
            QObject::connect(
                &window, &QQuickWindow::frameSwapped, qApp,
                [] {
                    quillery::traceStartup("first frame of the first screen");
                    QCoreApplication::exit(0);
                },
                Qt::SingleShotConnection);
        });
    }

    previousHandler = qInstallMessageHandler(handleMessage);
    std::atexit(leaveAtOnceIfRunning);
    running = true;
    const int status = application.exec();
    running = false;
    quillery::traceStartup("event loop left");
    // A dialog or page still open when the window closed leaves a coroutine
    // waiting on it; dismissed now, it runs to its end while everything it
    // may touch is still there.
    quillery::PendingAnswer::dismissAllWaiting();
    return status;
}
