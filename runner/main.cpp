// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/allocator.h"
#include "runner/app_delegate.h"
#include "runner/main_window.h"

#include <QGuiApplication>

int main(int argc, char *argv[])
{
    quillery::configureAllocator();
    QGuiApplication::setApplicationName(QStringLiteral("Quillery"));
    QGuiApplication application(argc, argv);
    quillery::host::AppDelegate::applyTo(application);

    quillery::host::MainWindow window;
    window.setUp();
    QObject::connect(&window, &quillery::host::MainWindow::startFailed, &application,
                     [] { QCoreApplication::exit(1); });

    return application.exec();
}
