// SPDX-License-Identifier: GPL-3.0-or-later
#include "runner/services/qt_file_selector.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QQuickItem>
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

namespace {

// Qt's own German catalogue has no words for two labels of its built-in file
// dialog; the program's catalogue carries them, in the dialog's own context.
[[maybe_unused]] constexpr const char *kBuiltInDialogTexts[]
    = {QT_TRANSLATE_NOOP("FileDialog", "File name"), QT_TRANSLATE_NOOP("FileDialog", "Filter")};

QQuickItem *visibleItemNamed(QQuickItem *in, const QString &objectName)
{
    if (!in || !in->isVisible())
        return nullptr;
    if (in->objectName() == objectName)
        return in;
    for (QQuickItem *child : in->childItems()) {
        if (QQuickItem *found = visibleItemNamed(child, objectName))
            return found;
    }
    return nullptr;
}

// The popup an item of the built-in dialog sits in.
QObject *popupOf(QQuickItem *item)
{
    for (; item; item = item->parentItem()) {
        if (item->inherits("QQuickPopupItem"))
            return item->parent();
    }
    return nullptr;
}

// Enter in the name field accepts the dialog, once the field has handed the
// edited name to the dialog (it does as the key ends the editing).
class EnterAccepts final : public QObject {
public:
    EnterAccepts(QObject *dialog, QObject *parent)
        : QObject(parent)
        , m_dialog(dialog)
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && m_dialog) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                QMetaObject::invokeMethod(m_dialog, "accept", Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QObject> m_dialog;
};

} // namespace

// Qt's built-in save dialog (the one drawn in our window where no desktop
// portal runs) opens with the list focused and Enter in the name field doing
// nothing. As in a desktop's own dialog, the name field gets the cursor with
// the name selected up to its extension, so typing replaces it, and Enter
// saves. The desktop's own dialog is not in our window and is left alone.
void QtFileSelector::readyNameField(QQuickWindow *window, bool wholeName)
{
    if (!window)
        return;
    QQuickItem *field = visibleItemNamed(window->contentItem(), QStringLiteral("fileNameTextField"));
    if (!field)
        return;
    field->forceActiveFocus(Qt::TabFocusReason);
    const QString name = field->property("text").toString();
    // A name without a file type to keep (a folder's) is selected whole.
    const qsizetype dot = wholeName ? -1 : name.lastIndexOf(QLatin1Char('.'));
    QMetaObject::invokeMethod(field, "select", Q_ARG(int, 0), Q_ARG(int, int(dot > 0 ? dot : name.size())));
    if (QObject *popup = popupOf(field))
        field->installEventFilter(new EnterAccepts(popup, field));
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
        dialog->setProperty("acceptLabel", QCoreApplication::translate("Host", "Save"));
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
    if (saving)
        readyNameField(m_window, nameFilters.isEmpty());
    auto answering = qCoro(&answer, &DialogAnswer::answered);
    const bool accepted = co_await answering;
    if (!accepted)
        co_return std::nullopt;
    QUrl chosen = dialog->property("selectedFile").toUrl();
    // Qt's built-in dialog hands a typed name back as a bare path, not as a
    // file URL; read as a URL it was no file at all and the save was lost.
    if (chosen.scheme().isEmpty() && QDir::isAbsolutePath(chosen.path()))
        chosen = QUrl::fromLocalFile(chosen.path());
    if (!chosen.isLocalFile())
        co_return std::nullopt;
    co_return chosen.toLocalFile();
}

QCoro::Task<std::optional<QString>> QtFileSelector::openFile(QString title, QStringList extensions)
{
    QStringList filters;
    if (!extensions.isEmpty())
        filters.append(
            QCoreApplication::translate("Host", "Images (%1)").arg(patternsFor(extensions).join(QLatin1Char(' '))));
    auto choosing = runDialog(false, title, filters, {});
    co_return co_await choosing;
}

QCoro::Task<std::optional<QString>> QtFileSelector::saveFile(
    QString title, QString suggestedName, QStringList extensions)
{
    QStringList filters;
    if (!extensions.isEmpty())
        filters.append(QCoreApplication::translate("Host", "Quillery Backup (%1)")
                           .arg(patternsFor(extensions).join(QLatin1Char(' '))));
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
