// SPDX-License-Identifier: GPL-3.0-or-later
#include "runner/start_failure_window.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

namespace quillery::host {

namespace {

// The texts of the inline screen below, for the translations.
[[maybe_unused]] constexpr const char *kTexts[]
    = {QT_TRANSLATE_NOOP("Host", "Quillery could not start."), QT_TRANSLATE_NOOP("Host", "Quit")};

const char *kContent = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
Pane {
    id: pane
    property string message
    signal quit()
    padding: 20
    ColumnLayout {
        anchors.fill: parent
        spacing: 12
        Label {
            text: qsTranslate("Host", "Quillery could not start.")
            font.pixelSize: 16
            font.bold: true
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        TextArea {
            Layout.fillWidth: true
            Layout.fillHeight: true
            text: pane.message
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            Accessible.name: text
        }
        Button {
            Layout.alignment: Qt.AlignRight
            text: qsTranslate("Host", "Quit")
            Accessible.name: text
            onClicked: pane.quit()
        }
    }
}
)";

} // namespace

StartFailureWindow::StartFailureWindow(const QString &message)
    : m_engine(std::make_unique<QQmlEngine>())
{
    setTitle(QStringLiteral("Quillery"));
    resize(440, 220);
    QQmlComponent component(m_engine.get());
    component.setData(kContent, QUrl(QStringLiteral("qrc:/quillery/start-failure.qml")));
    auto *content = qobject_cast<QQuickItem *>(component.createWithInitialProperties({{"message", message}}));
    // If the QML cannot be created the window stays empty, but closing it still emits
    // quitRequested.
    if (!content)
        return;
    // This sets only the visual parent, not the QObject owner, which is why the destructor deletes
    // the content itself.
    content->setParentItem(contentItem());
    auto fit = [content, this] { content->setSize(contentItem()->size()); };
    fit();
    // With content as the context object, these connections end when it is deleted.
    connect(contentItem(), &QQuickItem::widthChanged, content, fit);
    connect(contentItem(), &QQuickItem::heightChanged, content, fit);
    // quit() is declared in QML and has no C++ member to point to, so the connection is made by
    // name.
    connect(content, SIGNAL(quit()), this, SIGNAL(quitRequested()));
}

StartFailureWindow::~StartFailureWindow()
{
    // The content goes before the engine that made it.
    const auto children = contentItem()->childItems();
    // childItems() returned a list of its own, so items leaving the parent during deletion do not
    // disturb the loop.
    qDeleteAll(children);
}

bool StartFailureWindow::event(QEvent *event)
{
    if (event->type() == QEvent::Close)
        Q_EMIT quitRequested();
    return QQuickWindow::event(event);
}

} // namespace quillery::host
