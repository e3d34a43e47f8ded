// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chrome/page_request.h"
#include "platform/app_export.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>

namespace quillery {

// Opens the application's pages on its page stack and lets the opener await
// their close. It only states the intent: the PageStack that listens knows
// how to make each route's page. With no stack listening, a page cannot be
// shown and its opener carries on at once.
class APP_EXPORT Navigator : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application's navigator comes with its services.")

public:
    // The pages there are, as the page stack names their routes.
    enum class Route { Thread, Search, Settings, Tour };
    Q_ENUM(Route)

    explicit Navigator(QObject *parent = nullptr);

    // Each returns once its page has left the stack.
    QCoro::Task<> openThread(qint64 noteId);
    // The search page answers with the hit the user chose (a QVariantMap), if any.
    QCoro::Task<> openSearch(std::function<void(const QVariant &)> onAnswer);
    QCoro::Task<> openSettings();
    QCoro::Task<> replayTour();

    // The name the page stack knows a route by.
    static QString routeName(Route route);

    // Pages open and not yet closed, oldest first.
    QList<PageRequest *> pending() const;

Q_SIGNALS:
    void openRequested(quillery::PageRequest *request);

private:
    // A page that answers its opener (a QML page with an `answered(var)`
    // signal) reaches `onAnswer`.
    QCoro::Task<> open(Route route, QVariantMap args = {}, std::function<void(const QVariant &)> onAnswer = {});
};

} // namespace quillery
