// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the Qt Quick Test cases in tests/qml against the rooms' QML modules.
#include <QtQuickTest/quicktest.h>

#include "app/app_view.h"
#include "chrome/app_services.h"
#include "chrome/engine_objects.h"

#include <QQmlEngine>

class Setup : public QObject {
    Q_OBJECT

public Q_SLOTS:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        // Using App keeps the linker from dropping the library that holds the QML modules.
        Q_UNUSED(quillery::AppView::staticMetaObject.className());
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        // Chrome alone needs no platform service.
        quillery::giveToEngine(engine, &m_services);
    }

private:
    quillery::AppServices m_services{quillery::PlatformServices{}};
};

QUICK_TEST_MAIN_WITH_SETUP(quillery_qml, Setup)
#include "tst_qml.moc"
