// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for start-up figures: the least a Qt Quick program with a window
// and a text field does before its first frame. Run side by side with
// `quillery --quit-after-first-frame`, it ends the same way.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(R"(
import QtQuick
import QtQuick.Controls
Window {
    width: 800
    height: 600
    visible: true
    TextField {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 12 }
        placeholderText: "Write a note…"
        focus: true
    }
}
)");
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (application.arguments().contains(QStringLiteral("--quit-after-first-frame")))
        QObject::connect(
            window, &QQuickWindow::frameSwapped, &application, [] { QCoreApplication::exit(0); },
            Qt::SingleShotConnection);
    return application.exec();
}
