// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/app_view.h"

#include "features/notes/views/note_formatting.h"

#include "app/app_session.h"
#include "chrome/app_services.h"
#include "chrome/engine_objects.h"
#include "features/notes/link_preview/link_preview_service.h"
#include "platform/app_log.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

namespace quillery {

AppView::AppView(QObject *parent)
    : QObject(parent)
    , m_engine(std::make_unique<QQmlEngine>())
{
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
}

AppView::~AppView()
{
    // The root item belongs to the engine's objects; drop it before the engine.
    delete m_rootItem.data();
}

void AppView::start(PlatformServices platform)
{
    if (std::exchange(m_startRequested, true))
        return;
    QTimer::singleShot(
        0, this, [this, platform = std::move(platform)]() mutable { m_main.emplace(run(std::move(platform))); });
}

void AppView::attachTo(QQuickWindow *window)
{
    m_window = window;
    placeRootItem();
}

QCoro::Task<> AppView::run(PlatformServices platform)
{
    QPointer<AppView> self(this);
    try {
        auto starting = appMain(*this, std::move(platform), m_objects);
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

void AppView::installRoot(AppObjects &objects)
{
    giveToEngine(m_engine.get(), objects.services.get());
    giveToEngine(m_engine.get(), objects.linkPreviews.get());
    giveToEngine(m_engine.get(), objects.formatting.get());
    giveToEngine(m_engine.get(), objects.session.get());
    QGuiApplication::setApplicationDisplayName(objects.session->title());
    connect(objects.session.get(), &AppSession::firstScreenReady, this, &AppView::firstScreenReady);
    connect(objects.session.get(), &AppSession::firstScreenReady, this, [this, session = objects.session.get()] {
        // Drawn on the render thread; the session hears of it on its own.
        if (m_window) {
            connect(m_window, &QQuickWindow::frameSwapped, session, &AppSession::reportFirstFrame,
                static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
        } else {
            session->reportFirstFrame();
        }
    });

    QQmlComponent component(m_engine.get(), QUrl(QStringLiteral("qrc:/qt/qml/Quillery/App/Main.qml")));
    QObject *object = component.create();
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
