// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/quick_capture.h"
#include "app/app_view.h"
#include "app/startup.h"
#include "data/local/app_database.h"
#include "features/notes/views/note_input_state.h"
#include "platform/pending_answer.h"
#include "platform/startup_trace.h"
#include "runner/app_delegate.h"
#include "runner/app_identity.h"
#include "runner/graphics_backend.h"
#include "runner/main_window.h"
#include "runner/services/qt_directories.h"
#include "runner/services/portal_global_shortcut.h"
#include "runner/services/status_notifier_item.h"
#include "runner/single_instance.h"
#include "runner/wayland_seat.h"

#include <QDBusConnection>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QStandardPaths>

#include <qcoro/qcorotask.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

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

// `quillery --capture "text"`, or `--capture -` for the text on standard
// input: the note is stored without a window, by the Quillery running on
// this data folder when there is one, else straight into the notes file.
// Ends with 0 once it is stored; with 1 when the store failed and 2 when the
// text cannot be a note, saying why on standard error. Nothing when the
// command line asks for no such note.
std::optional<int> captureFromCommandLine(int argc, char *argv[])
{
    int at = -1;
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--capture") == 0)
            at = i;
    if (at < 0 || at + 1 >= argc)
        return std::nullopt;
    QCoreApplication application(argc, argv);
    QString text;
    if (qstrcmp(argv[at + 1], "-") == 0) {
        QFile input;
        if (!input.open(stdin, QIODevice::ReadOnly)) {
            std::fputs("quillery: standard input cannot be read.\n", stderr);
            return 2;
        }
        // Enough for the longest note in any script; a larger input is refused, not cut.
        text = QString::fromUtf8(input.read(qint64(quillery::NoteInputState::maxLength) * 4 + 1));
    } else {
        text = QString::fromLocal8Bit(argv[at + 1]);
    }
    const auto fail = [](const QString &message, int status) {
        std::fputs(qPrintable(QStringLiteral("quillery: ") + message + QLatin1Char('\n')), stderr);
        return status;
    };
    if (const auto reason = quillery::capture::refusal(text))
        return fail(*reason, 2);
    quillery::host::SingleInstance instance(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    if (const auto answer = instance.deliverCapture(text))
        return answer->stored ? 0 : fail(answer->message, 1);
    if (const auto failure
        = quillery::capture::storeWithoutWindow(std::make_shared<quillery::host::QtDirectories>(), text))
        return fail(*failure, 1);
    return 0;
}

// A note handed over by `quillery --capture` to this running Quillery.
QCoro::Task<> storeCapture(
    QPointer<quillery::AppDatabase> database, QString text, quillery::host::SingleInstance::CaptureReply reply)
{
    if (!database) {
        reply(false, QStringLiteral("Quillery is still opening its notes; try again in a moment."));
        co_return;
    }
    try {
        auto storing = quillery::capture::store(*database, text);
        co_await storing;
        reply(true, QString());
    } catch (const std::exception &error) {
        reply(false, QString::fromUtf8(error.what()));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication::setApplicationName(QStringLiteral("Quillery"));
    if (const auto captured = captureFromCommandLine(argc, argv))
        return *captured;
    quillery::host::choosePlatformTheme();
    quillery::host::chooseSceneRendererForThisMachine();
    quillery::host::avoidSeatlessTextInput();
    QGuiApplication application(argc, argv);
    quillery::traceStartup("application made");
    quillery::host::AppDelegate::applyTo(application);
    quillery::host::identifyApplication(application);

    // A second start on the same data folder brings the running window
    // forward instead; `quillery --capture` has it open the quick note.
    const bool quickNote = application.arguments().contains(QStringLiteral("--capture"));
    quillery::host::SingleInstance instance(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    if (!instance.claim(quickNote ? quillery::host::SingleInstance::Request::QuickNote
                                  : quillery::host::SingleInstance::Request::ComeForward))
        return 0;

    quillery::host::MainWindow window;
    quillery::traceStartup("window made");
    // Started for the quick note, the program shows only that, and ends when
    // it closes; started at login (--background), it shows nothing until asked.
    const bool background = application.arguments().contains(QStringLiteral("--background"));
    window.setStartsHidden(quickNote || background);
    if (background)
        application.setQuitOnLastWindowClosed(false);
    window.setUp();
    quillery::traceStartup("window set up");
    if (quickNote)
        window.openQuickNote();
    QObject::connect(&instance, &quillery::host::SingleInstance::activationRequested, &window,
        &quillery::host::MainWindow::bringToFront);
    QObject::connect(&instance, &quillery::host::SingleInstance::quickNoteRequested, &window,
        &quillery::host::MainWindow::openQuickNote);

    // The quick note's key, where the desktop portal offers global shortcuts.
    quillery::host::PortalGlobalShortcut shortcut(QDBusConnection::sessionBus());
    QObject::connect(&shortcut, &quillery::host::PortalGlobalShortcut::activated, &window,
        &quillery::host::MainWindow::openQuickNote);
    // Asked once the first screen is on its way: the window never waits for the bus.
    QObject::connect(
        &window, &quillery::host::MainWindow::firstScreenReady, &shortcut, [&shortcut] { shortcut.request(); },
        Qt::SingleShotConnection);

    // Running on without its window (started at login, or the window closed
    // with "Keep Quillery running" on): a status icon brings it back, where
    // the desktop shows such icons.
    std::unique_ptr<quillery::host::StatusNotifierItem> statusIcon;
    const auto ensureStatusIcon = [&] {
        if (statusIcon)
            return;
        statusIcon = std::make_unique<quillery::host::StatusNotifierItem>(QDBusConnection::sessionBus(),
            QGuiApplication::desktopFileName(),
            quillery::host::StatusNotifierItem::Actions{.newNote = [&window] { window.openQuickNote(); },
                .show = [&window] { window.bringToFront(); },
                .quit = [] { QCoreApplication::quit(); }});
        if (!statusIcon->show())
            statusIcon.reset();
    };
    if (background)
        ensureStatusIcon();
    const QMetaObject::Connection hidden
        = QObject::connect(&window, &QWindow::visibleChanged, &window, [&](bool visible) {
              if (!visible && !QGuiApplication::quitOnLastWindowClosed())
                  ensureStatusIcon();
          });
    QObject::connect(&instance, &quillery::host::SingleInstance::captureRequested, &window,
        [&window](const QString &text, const quillery::host::SingleInstance::CaptureReply &reply) {
            quillery::AppView *view = window.view();
            storeCapture(view ? view->objects().database.get() : nullptr, text, reply);
        });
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
    // The window hides as it goes; the icon, made below it, is gone by then.
    QObject::disconnect(hidden);
    quillery::traceStartup("event loop left");
    // A dialog or page still open when the window closed leaves a coroutine
    // waiting on it; dismissed now, it runs to its end while everything it
    // may touch is still there.
    quillery::PendingAnswer::dismissAllWaiting();
    return status;
}
