// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace quillery {

// The three intro slides, in order.
class APP_EXPORT OnboardingSlideModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the slides' state.")

public:
    // Numbered from just above Qt::UserRole, so they do not collide with Qt's built-in roles such
    // as DisplayRole, which data also answers.
    enum Role { IconRole = Qt::UserRole + 1, TitleRole, TextRole };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    // The list is flat: a valid parent, meaning a row, has no children and gives 0.
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

} // namespace quillery
