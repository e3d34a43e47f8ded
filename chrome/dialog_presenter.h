// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chrome/confirm_dialog_request.h"
#include "chrome/dialog_request.h"
#include "platform/app_export.h"

#include <QList>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quillery {

// Opens the modal dialogs of a screen and awaits their results. A screen's
// state owns one; the screen's QML DialogLayer draws what is requested. With
// nobody listening (no layer), every request is dismissed at once. Pages are
// not dialogs: they open through the Navigator.
class APP_EXPORT DialogPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each screen's state owns its presenter.")

public:
    // The dialogs every layer draws. A screen numbers its own kinds from
    // FirstScreenKind on, in an enum its layer keys its components by.
    enum Kind {
        // The plain confirmation: title, message, confirmLabel, cancelLabel,
        // isDestructive → bool.
        Confirm = 0,
        FirstScreenKind = 1,
    };
    Q_ENUM(Kind)

    using QObject::QObject;
    ~DialogPresenter() override;

    QCoro::Task<QVariant> present(int kind, QVariantMap args);
    // The plain confirmation; true only when confirmed, nothing when dismissed.
    QCoro::Task<std::optional<bool>> confirm(ConfirmDialogRequest request);

    // Requests not yet answered, oldest first.
    QList<DialogRequest *> pending() const;

Q_SIGNALS:
    void requested(quillery::DialogRequest *request);

protected:
    // The two answers most dialogs give: yes or no, and a name (trimmed, not empty).
    QCoro::Task<std::optional<bool>> askYesNo(int kind, QVariantMap args = {});
    QCoro::Task<std::optional<QString>> askName(int kind, QVariantMap args = {});
};

} // namespace quillery
