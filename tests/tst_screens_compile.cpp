// SPDX-License-Identifier: GPL-3.0-or-later
// Every QML file of every room compiles, with every type it names found:
// a screen that only a rare path opens cannot break unnoticed.
#include "app/app_view.h"

#include <QDirIterator>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

class TestScreensCompile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyFileCompiles_data()
    {
        // Naming App keeps the linker from dropping the library that holds the modules.
        Q_UNUSED(quillery::AppView::staticMetaObject.className());
        QTest::addColumn<QString>("file");
        QDirIterator files(
            QStringLiteral(":/qt/qml/Quillery"), {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
        int count = 0;
        while (files.hasNext()) {
            const QString file = files.next();
            QTest::newRow(qPrintable(file.mid(file.indexOf(QLatin1String("Quillery"))))) << file;
            ++count;
        }
        QVERIFY2(count > 40, "the rooms' QML files are in the resources");
    }

    void everyFileCompiles()
    {
        QFETCH(QString, file);
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        QFile source(file);
        QVERIFY(source.open(QIODevice::ReadOnly));
        if (source.readAll().contains("pragma Singleton")) {
            // A singleton is not made by a component of its own: use it from one.
            const QString relative = file.mid(file.indexOf(QLatin1String("Quillery")));
            const QString module
                = relative.section(QLatin1Char('/'), 0, -2).replace(QLatin1Char('/'), QLatin1Char('.'));
            const QString type = relative.section(QLatin1Char('/'), -1).chopped(4);
            component.setData(QStringLiteral("import QtQml\nimport %1\nQtObject { property var used: %2 }\n")
                                  .arg(module, type)
                                  .toUtf8(),
                QUrl(QStringLiteral("qrc:/uses-singleton.qml")));
        } else {
            component.loadUrl(QUrl(QStringLiteral("qrc") + file));
        }
        QVERIFY2(!component.isError(), qPrintable(component.errorString()));
        QVERIFY(component.isReady());
    }
};

QTEST_MAIN(TestScreensCompile)
#include "tst_screens_compile.moc"
