// SPDX-License-Identifier: GPL-3.0-or-later
#include "chrome/navigator.h"

#include <QJSEngine>
#include <QMetaMethod>
#include <QPointer>

namespace quillery {

// Turns a route into a PageRequest child, announces it with openRequested and suspends the opener
// until that request finishes. pending() looks through the same children, so no separate list is
// kept.
Navigator::Navigator(QObject *parent)
    : QObject(parent)
{
}

Navigator *Navigator::instance()
{
    static Navigator *navigator = new Navigator;
    return navigator;
}

Navigator *Navigator::create(QQmlEngine *, QJSEngine *)
{
    // The instance has no parent, so without this the QML engine would take it as its own and
    // delete it.
    QJSEngine::setObjectOwnership(instance(), QJSEngine::CppOwnership);
    return instance();
}

QCoro::Task<> Navigator::open(QString route, QVariantMap args, std::function<void(const QVariant &)> onAnswer)
{
    auto *request = new PageRequest(std::move(route), std::move(args), this);
    if (onAnswer)
        connect(request, &PageRequest::answered, request, std::move(onAnswer));
    // Taken before the request is announced: the awaiter shares the answer's state, so the wait
    // does not depend on the request staying alive.
    PendingAnswer::Awaiter closed = request->closed();
    if (isSignalConnected(QMetaMethod::fromSignal(&Navigator::openRequested)))
        Q_EMIT openRequested(request);
    else
        request->finish();
    QPointer<PageRequest> guard(request);
    co_await closed;
    if (guard)
        guard->deleteLater();
}

QList<PageRequest *> Navigator::pending() const
{
    QList<PageRequest *> open;
    for (PageRequest *request : findChildren<PageRequest *>(Qt::FindDirectChildrenOnly)) {
        if (!request->isFinished())
            open.append(request);
    }
    return open;
}

} // namespace quillery
