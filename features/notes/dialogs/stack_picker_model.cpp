// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/dialogs/stack_picker_model.h"

#include "features/notes/dialogs/stack_selection.h"

#include <QCoreApplication>

namespace quillery {

// Builds the picker's flat row list and turns a clicked row back into a selection. Loading
// replaces all rows at once; the view then reads them through roles, and a click passes its row
// number to selectionAt, which decides by the row's kind. Row numbers therefore hold only until
// the next load.
int StackPickerModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QHash<int, QByteArray> StackPickerModel::roleNames() const
{
    return {{KindRole, "kind"}, {LabelRole, "label"}, {IconRole, "iconName"}, {IsCurrentRole, "isCurrent"},
        {IsAccentRole, "isAccent"}};
}

QVariant StackPickerModel::data(const QModelIndex &index, int role) const
{
    // Rejects indexes outside the rows as well as child indexes, so the lookup below stays in
    // range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case KindRole:
        return row.kind;
    case Qt::DisplayRole:
    case LabelRole:
        return row.label;
    case IconRole:
        return row.icon;
    case IsCurrentRole:
        return row.isCurrent;
    case IsAccentRole:
        return row.kind == QLatin1String("create");
    default:
        return {};
    }
}

void StackPickerModel::load(const QVariantList &stacks, const QVariant &currentStackId)
{
    std::optional<qint64> current;
    if (currentStackId.isValid() && !currentStackId.isNull())
        current = currentStackId.toLongLong();

    beginResetModel();
    m_rows.clear();
    m_rows.append({QStringLiteral("timeline"), QCoreApplication::translate("Notes", "Timeline"),
        QStringLiteral("clock"), std::nullopt, !current});
    if (!stacks.isEmpty())
        m_rows.append({QStringLiteral("divider"), {}, {}, std::nullopt, false});
    for (const QVariant &entry : stacks) {
        const QVariantMap stack = entry.toMap();
        const qint64 id = stack.value(QStringLiteral("id")).toLongLong();
        m_rows.append({QStringLiteral("stack"), stack.value(QStringLiteral("name")).toString(),
            QStringLiteral("folder"), id, current == id});
    }
    m_rows.append({QStringLiteral("divider"), {}, {}, std::nullopt, false});
    m_rows.append({QStringLiteral("create"), QCoreApplication::translate("Notes", "Create New Stack"),
        QStringLiteral("plus"), std::nullopt, false});
    endResetModel();
    Q_EMIT countChanged();
}

QVariant StackPickerModel::selectionAt(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    const Row &entry = m_rows.at(row);
    if (entry.kind == QLatin1String("timeline"))
        return StackSelection::timeline().toVariant();
    // Dereferencing the id relies on load giving one to each row of this kind.
    if (entry.kind == QLatin1String("stack"))
        return StackSelection::stack(*entry.stackId).toVariant();
    if (entry.kind == QLatin1String("create"))
        return StackSelection::createNew().toVariant();
    return {};
}

} // namespace quillery
