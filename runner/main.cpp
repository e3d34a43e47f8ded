// SPDX-License-Identifier: GPL-3.0-or-later
#include "chrome/pending_answer.h"
#include "runner/app_delegate.h"
#include "runner/main_window.h"
#include "runner/single_instance.h"

#include <QGuiApplication>
#include <QStandardPaths>

int main(int argc, char *argv[])
{
    QGuiApplication::setApplicationName(QStringLiteral("Quillery"));
    QGuiApplication application(argc, argv);
    quillery::host::AppDelegate::applyTo(application);

    // A second start on the same data folder brings the running window forward instead.
    quillery::host::SingleInstance instance(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    if (!instance.claim())
        return 0;

    quillery::host::MainWindow window;
    window.setUp();
    QObject::connect(&instance, &quillery::host::SingleInstance::activationRequested, &window,
                     &quillery::host::MainWindow::bringToFront);
    // A failed start ends when the user has read why, with a failing exit code.
    QObject::connect(&window, &quillery::host::MainWindow::startFailed, &application,
                     [&application] { application.setQuitOnLastWindowClosed(false); });
    QObject::connect(&window, &quillery::host::MainWindow::quitAfterFailure, &application,
                     [] { QCoreApplication::exit(1); });

    // For measuring the start: end with status 0 right after the first frame
    // that shows the first screen.
    if (application.arguments().contains(QStringLiteral("--quit-after-first-frame"))) {
        QObject::connect(&window, &quillery::host::MainWindow::firstScreenReady, &window, [&window] {
            QObject::connect(&window, &QQuickWindow::frameSwapped, qApp, [] { QCoreApplication::exit(0); },
                             Qt::SingleShotConnection);
        });
    }

    const int status = application.exec();
    // A dialog or page still open when the window closed leaves a coroutine
    // waiting on it; dismissed now, it runs to its end while everything it
    // may touch is still there.
    quillery::PendingAnswer::dismissAllWaiting();
    return status;
}
