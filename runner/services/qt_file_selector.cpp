// SPDX-License-Identifier: GPL-3.0-or-later
#include "runner/services/qt_file_selector.h"

#include <QDir>
#include <QFileInfo>
#include <QQmlComponent>
#include <QStandardPaths>
#include <QUrl>

#include <qcoro/qcorosignal.h>

#include <memory>
#include <stdexcept>

namespace quillery::host {

QtFileSelector::QtFileSelector(QQuickWindow *window, QQmlEngine *engine)
    : m_window(window)
    , m_engine(engine)
{
}

QString QtFileSelector::startFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QStringList QtFileSelector::patternsFor(const QStringList &extensions)
{
    // Cameras name their files IMG_1234.JPG; filters match letter case exactly.
    QStringList patterns;
    for (const QString &extension : extensions) {
        for (const QString &variant : {extension.toLower(), extension.toUpper()}) {
            const QString pattern = QStringLiteral("*.") + variant;
            if (!patterns.contains(pattern))
                patterns.append(pattern);
        }
    }
    return patterns;
}

QCoro::Task<std::optional<QString>> QtFileSelector::runDialog(
    bool saving, QString title, QStringList nameFilters, QUrl proposed)
{
    if (!m_engine || !m_window)
        throw std::runtime_error("There is no window to show the file dialog in.");

    QQmlComponent component(m_engine);
    component.setData(saving
            ? QByteArrayLiteral("import QtQuick.Dialogs\nFileDialog { fileMode: FileDialog.SaveFile }\n")
            : QByteArrayLiteral("import QtQuick.Dialogs\nFileDialog { fileMode: FileDialog.OpenFile }\n"),
        QUrl(QStringLiteral("qrc:/quillery/host/FileSelector.qml")));
    std::unique_ptr<QObject> dialog(component.create());
    if (!dialog)
        throw std::runtime_error(component.errorString().toStdString());

    if (!title.isEmpty())
        dialog->setProperty("title", title);
    if (saving)
        dialog->setProperty("acceptLabel", QStringLiteral("Save"));
    dialog->setProperty("nameFilters", nameFilters);
    if (proposed.isValid()) {
        dialog->setProperty("currentFolder", proposed.adjusted(QUrl::RemoveFilename));
        dialog->setProperty("selectedFile", proposed);
    } else {
        // Where backups are saved by default; better than wherever the program was started.
        dialog->setProperty("currentFolder", QUrl::fromLocalFile(startFolder()));
    }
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

QCoro::Task<std::optional<QString>> QtFileSelector::openFile(QString title, QStringList extensions)
{
    QStringList filters;
    if (!extensions.isEmpty())
        filters.append(QStringLiteral("Images (%1)").arg(patternsFor(extensions).join(QLatin1Char(' '))));
    auto choosing = runDialog(false, title, filters, {});
    co_return co_await choosing;
}

QCoro::Task<std::optional<QString>> QtFileSelector::saveFile(
    QString title, QString suggestedName, QStringList extensions)
{
    QStringList filters;
    if (!extensions.isEmpty())
        filters.append(QStringLiteral("Quillery Backup (%1)").arg(patternsFor(extensions).join(QLatin1Char(' '))));
    const QUrl proposed = QUrl::fromLocalFile(QDir(startFolder()).filePath(suggestedName));
    auto choosing = runDialog(true, title, filters, proposed);
    std::optional<QString> chosen = co_await choosing;
    if (chosen && !extensions.isEmpty()) {
        const QString suffix = QFileInfo(*chosen).suffix().toLower();
        if (!extensions.contains(suffix, Qt::CaseInsensitive))
            *chosen += QLatin1Char('.') + extensions.first();
    }
    co_return chosen;
}

} // namespace quillery::host
