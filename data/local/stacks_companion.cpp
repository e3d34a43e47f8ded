// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/local/stacks_companion.h"

#include "data/local/row_checks.h"

namespace quillery {

// Builds, checks and prints a partial row, with validate passing the printed row to raise after
// the last check.
StacksCompanion StacksCompanion::insert(QString name, Value<QDateTime> createdAt)
{
    StacksCompanion row;
    row.name = std::move(name);
    row.createdAt = std::move(createdAt);
    return row;
}

void StacksCompanion::validate(bool isInsert) const
{
    RowChecks checks("stacks");
    checks.notNull("id", id);
    checks.notNull("name", name);
    // Name alone goes through required, so an insert that leaves id or createdAt absent is not
    // refused for that here.
    checks.required("name", name, isInsert);
    checks.length("name", name, 1, 80);
    checks.notNull("createdAt", createdAt);
    checks.raise(description());
}

QString StacksCompanion::description() const
{
    return QStringLiteral("StacksCompanion(id: %1, name: %2, createdAt: %3)")
        .arg(describe(id), describe(name), describe(createdAt));
}

} // namespace quillery
