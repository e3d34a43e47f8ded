// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QAbstractListModel>
#include <QList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quillery {

// The rows of the stack picker: Timeline, a divider when there are stacks,
// one row per stack, a divider, and Create New Stack.
class APP_EXPORT StackPickerModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        KindRole = Qt::UserRole + 1, // "timeline", "divider", "stack" or "create"
        LabelRole,
        IconRole, // icon name, empty for dividers
        IsCurrentRole, // where the note is now
        IsAccentRole, // Create New Stack
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // `stacks` as the presenter passes them: maps with "id" and "name".
    Q_INVOKABLE void load(const QVariantList &stacks, const QVariant &currentStackId);
    // The selection a click on the row yields, or null for a divider.
    Q_INVOKABLE QVariant selectionAt(int row) const;

Q_SIGNALS:
    void countChanged();

private:
    struct Row {
        QString kind;
        QString label;
        QString icon;
        std::optional<qint64> stackId;
        bool isCurrent = false;
    };
    QList<Row> m_rows;
};

} // namespace quillery
