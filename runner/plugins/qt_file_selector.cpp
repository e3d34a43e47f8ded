// SPDX-License-Identifier: GPL-3.0-or-later
#include "runner/plugins/qt_file_selector.h"

#include <QQmlComponent>
#include <QUrl>

#include <qcoro/qcorosignal.h>

#include <memory>
#include <stdexcept>

namespace quillery::host {

// Shows a Qt Quick file dialog and gives back the chosen local path, or nullopt when the user
// cancels or the choice is not a local file. openFile and saveFile build the name filter and pass
// it to runDialog, which makes a new dialog for each call and suspends until it is answered;
// saveFile also proposes a file and completes the extension afterwards. Window and engine are held
// weakly, and runDialog throws if either is gone when a dialog is asked for.
QtFileSelector::QtFileSelector(QQuickWindow *window, QQmlEngine *engine)
    : m_window(window)
    , m_engine(engine)
{
}

QStringList QtFileSelector::patternsFor(const QStringList &extensions)
{
    // Cameras name their files IMG_1234.JPG; filters match letter case exactly.
    QStringList patterns;
    for (const QString &extension : extensions) {
        for (const QString &variant : {extension.toLower(), extension.toUpper()}) {
            const QString pattern = QStringLiteral("*.") + variant;
            // Keeps out repeats: "jpg" and "JPG" together still give just "*.jpg" and "*.JPG", and
            // "7" would give "*.7" once.
            if (!patterns.contains(pattern))
                patterns.append(pattern);
        }
    }
    return patterns;
}

QCoro::Task<std::optional<QString>> QtFileSelector::openFile(QString title, QStringList extensions)
{
    if (!m_engine || !m_window)
        throw std::runtime_error("There is no window to show the file dialog in.");

    QQmlComponent component(m_engine);
    component.setData(QByteArrayLiteral("import QtQuick.Dialogs\nFileDialog { fileMode: FileDialog.OpenFile }\n"),
                      QUrl(QStringLiteral("qrc:/quillery/host/FileSelector.qml")));
    std::unique_ptr<QObject> dialog(component.create());
    if (!dialog)
        throw std::runtime_error(component.errorString().toStdString());

    dialog->setProperty("title", title);
    dialog->setProperty("nameFilters", QStringList{QStringLiteral("Images (%1)").arg(patternsFor(extensions).join(
                                                       QLatin1Char(' ')))});
    dialog->setProperty("parentWindow", QVariant::fromValue<QWindow *>(m_window.data()));

    DialogAnswer answer;
    QObject::connect(dialog.get(), SIGNAL(accepted()), &answer, SLOT(accept()));
    QObject::connect(dialog.get(), SIGNAL(rejected()), &answer, SLOT(reject()));
    QMetaObject::invokeMethod(dialog.get(), "open");
    auto answering = qCoro(&answer, &DialogAnswer::answered);
    const bool accepted = co_await answering;
    if (!accepted)
        co_return std::nullopt;
    const QUrl chosen = dialog->property("selectedFile").toUrl();
    if (!chosen.isLocalFile())
        co_return std::nullopt;
    co_return chosen.toLocalFile();
}

} // namespace quillery::host
