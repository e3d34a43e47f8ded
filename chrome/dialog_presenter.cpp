// SPDX-License-Identifier: GPL-3.0-or-later
#include "chrome/dialog_presenter.h"

#include <QMetaMethod>
#include <QPointer>

namespace quillery {

namespace {

std::optional<bool> asAnswer(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    return std::nullopt;
}

// Dialogs hand back trimmed names already; trimming again keeps the promise
// that a name result is trimmed and not empty whatever the layer does.
std::optional<QString> asName(const QVariant &value)
{
    if (value.isNull() || !value.canConvert<QString>())
        return std::nullopt;
    const QString name = value.toString().trimmed();
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

} // namespace

DialogPresenter::~DialogPresenter() = default;

QCoro::Task<QVariant> DialogPresenter::present(int kind, QVariantMap args)
{
    auto *request = new DialogRequest(kind, std::move(args), this);
    // The request may be gone by the time the answer comes (its presenter
    // with it); the answer is kept apart from it.
    PendingAnswer::Awaiter answer = request->answer();
    if (isSignalConnected(QMetaMethod::fromSignal(&DialogPresenter::requested)))
        Q_EMIT requested(request);
    else
        request->finish(QVariant());
    QPointer<DialogRequest> guard(request);
    const QVariant result = co_await answer;
    if (guard)
        guard->deleteLater();
    co_return result;
}

QList<DialogRequest *> DialogPresenter::pending() const
{
    QList<DialogRequest *> open;
    for (DialogRequest *request : findChildren<DialogRequest *>(Qt::FindDirectChildrenOnly)) {
        if (!request->isFinished())
            open.append(request);
    }
    return open;
}

QCoro::Task<std::optional<bool>> DialogPresenter::askYesNo(int kind, QVariantMap args)
{
    auto answer = present(kind, std::move(args));
    const QVariant result = co_await answer;
    co_return asAnswer(result);
}

QCoro::Task<std::optional<QString>> DialogPresenter::askName(int kind, QVariantMap args)
{
    auto answer = present(kind, std::move(args));
    const QVariant result = co_await answer;
    co_return asName(result);
}

QCoro::Task<std::optional<bool>> DialogPresenter::confirm(ConfirmDialogRequest request)
{
    return askYesNo(Confirm,
        {{QStringLiteral("title"), request.title}, {QStringLiteral("message"), request.message},
            {QStringLiteral("confirmLabel"), request.confirmLabel},
            {QStringLiteral("cancelLabel"), request.cancelLabel},
            {QStringLiteral("isDestructive"), request.isDestructive}});
}

} // namespace quillery
