// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/dialogs/stack_selection.h"

namespace quillery {

QVariantMap StackSelection::toVariant() const
{
    return {{QStringLiteral("stackId"), stackId ? QVariant::fromValue(*stackId) : QVariant::fromValue(nullptr)},
        {QStringLiteral("isCreateNew"), isCreateNew}};
}

std::optional<StackSelection> StackSelection::fromVariant(const QVariant &value)
{
    // Anything but a map, such as an empty variant, means no choice was made.
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = value.toMap();
    StackSelection selection;
    selection.isCreateNew = map.value(QStringLiteral("isCreateNew")).toBool();
    const QVariant id = map.value(QStringLiteral("stackId"));
    // A wish to create wins over an id sent with it; a missing or null id leaves the timeline.
    if (!selection.isCreateNew && id.isValid() && !id.isNull()) {
        bool ok = false;
        const qint64 value = id.toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        selection.stackId = value;
    }
    return selection;
}

} // namespace quillery
