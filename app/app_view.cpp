// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/app_view.h"

#include "app/my_app.h"
#include "platform/app_log.h"
#include "platform/service_registry.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

namespace quillery {

// Hosts the QML interface in a window. The constructor only queues run(), which awaits appMain()
// and reports the outcome as started or startFailed; appMain() in turn calls installRoot(), which
// builds the root item. The window and the root item can arrive in either order, so attachTo() and
// installRoot() both end in placeRootItem(), which waits until it has the two.
AppView::AppView(QObject *parent)
    : QObject(parent)
    , m_engine(std::make_unique<QQmlEngine>())
{
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    QTimer::singleShot(0, this, [this] { m_main.emplace(run()); });
}

AppView::~AppView()
{
    // The root item belongs to the engine's objects; drop it before the engine.
    delete m_rootItem.data();
    // Leaves the current root alone if it is no longer the one this view installed.
    if (MyApp::current() == m_objects.root.get())
        MyApp::setCurrent(nullptr);
}

void AppView::attachTo(QQuickWindow *window)
{
    m_window = window;
    placeRootItem();
}

ServiceRegistry &AppView::registry()
{
    return ServiceRegistry::instance();
}

QCoro::Task<> AppView::run()
{
    // The view can be destroyed while appMain() is suspended, so this pointer is asked before
    // members are used again.
    QPointer<AppView> self(this);
    try {
        auto starting = appMain(*this, m_objects);
        co_await starting;
    } catch (const std::exception &error) {
        qCCritical(lcApp) << "Quillery could not start:" << error.what();
        if (self)
            Q_EMIT self->startFailed(QString::fromUtf8(error.what()));
        co_return;
    }
    if (!self)
        co_return;
    m_started = true;
    Q_EMIT started();
}

void AppView::installRoot(MyApp *root)
{
    // Must come before the component is created: MyApp::create() asserts that a root is already
    // set when QML asks for the singleton.
    MyApp::setCurrent(root);
    QGuiApplication::setApplicationDisplayName(root->title());
    connect(root, &MyApp::firstScreenReady, this, &AppView::firstScreenReady);

    QQmlComponent component(m_engine.get(), QUrl(QStringLiteral("qrc:/qt/qml/Quillery/App/Main.qml")));
    QObject *object = component.create();
    // This exception and the one below leave through appMain() and reach run(), which emits
    // startFailed.
    if (!object)
        throw std::runtime_error(component.errorString().toStdString());
    m_rootItem = qobject_cast<QQuickItem *>(object);
    if (!m_rootItem) {
        delete object;
        throw std::runtime_error("The root of Quillery's screens must be an Item.");
    }
    placeRootItem();
}

void AppView::placeRootItem()
{
    if (!m_window || !m_rootItem)
        return;
    m_window->setTitle(QGuiApplication::applicationDisplayName());
    QQuickItem *content = m_window->contentItem();
    m_rootItem->setParentItem(content);
    auto fit = [item = m_rootItem, content] { item->setSize(content->size()); };
    fit();
    // The root item is the context of both connections, so they end when it is deleted.
    connect(content, &QQuickItem::widthChanged, m_rootItem, fit);
    connect(content, &QQuickItem::heightChanged, m_rootItem, fit);
}

} // namespace quillery
