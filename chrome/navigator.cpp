// SPDX-License-Identifier: GPL-3.0-or-later
#include "chrome/navigator.h"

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

QString Navigator::routeName(Route route)
{
    switch (route) {
    case Route::Thread:
        return QStringLiteral("thread");
    case Route::Search:
        return QStringLiteral("search");
    case Route::Settings:
        return QStringLiteral("settings");
    case Route::Tour:
        return QStringLiteral("tour");
    }
    return {};
}

QCoro::Task<> Navigator::openThread(qint64 noteId)
{
    return open(Route::Thread, {{QStringLiteral("noteId"), noteId}});
}

QCoro::Task<> Navigator::openSearch(std::function<void(const QVariant &)> onAnswer)
{
    return open(Route::Search, {}, std::move(onAnswer));
}

QCoro::Task<> Navigator::openSettings()
{
    return open(Route::Settings);
}

QCoro::Task<> Navigator::replayTour()
{
    return open(Route::Tour);
}

QCoro::Task<> Navigator::open(Route route, QVariantMap args, std::function<void(const QVariant &)> onAnswer)
{
    auto *request = new PageRequest(routeName(route), std::move(args), this);
    if (onAnswer)
        connect(request, &PageRequest::answered, request, std::move(onAnswer));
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
