// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/local/partial_stack.h"

#include <QCoreApplication>

#include "data/local/row_checks.h"

namespace quillery {

PartialStack PartialStack::insert(QString name, Value<QDateTime> createdAt)
{
    PartialStack row;
    row.name = std::move(name);
    row.createdAt = std::move(createdAt);
    return row;
}

void PartialStack::validate(bool isInsert) const
{
    RowChecks checks("stacks");
    checks.notNull("id", id);
    checks.notNull("name", name);
    checks.required("name", name, isInsert);
    checks.length("name", name, 1, maxNameLength, QCoreApplication::translate("Store", "Stack names"));
    checks.notNull("createdAt", createdAt);
    checks.raise(description());
}

QString PartialStack::description() const
{
    return QStringLiteral("PartialStack(id: %1, name: %2, createdAt: %3)")
        .arg(describe(id), describe(name), describe(createdAt));
}

} // namespace quillery
