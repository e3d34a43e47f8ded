// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/local/partial_stack.h"

#include <QTextBoundaryFinder>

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

QString PartialStack::fittedName(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.size() <= maxNameLength)
        return trimmed;
    // Cut between graphemes, so no letter loses its accent and no emoji its half.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, trimmed);
    graphemes.setPosition(int(maxNameLength - 1));
    if (!graphemes.isAtBoundary())
        graphemes.toPreviousBoundary();
    const qsizetype cut = qMax<qsizetype>(graphemes.position(), 0);
    return trimmed.left(cut).trimmed() + QChar(0x2026);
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
