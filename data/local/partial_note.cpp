// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/local/partial_note.h"

#include "data/local/row_checks.h"

namespace quillery {

PartialNote PartialNote::insert(QString content, Value<QDateTime> createdAt, Value<QString> attachmentType,
    Value<QString> attachmentPath, Value<qint64> attachmentDurationMs, Value<qint64> stackId, Value<qint64> replyToId)
{
    PartialNote row;
    row.content = std::move(content);
    row.createdAt = std::move(createdAt);
    row.attachmentType = std::move(attachmentType);
    row.attachmentPath = std::move(attachmentPath);
    row.attachmentDurationMs = attachmentDurationMs;
    row.stackId = stackId;
    row.replyToId = replyToId;
    return row;
}

void PartialNote::validate(bool isInsert) const
{
    RowChecks checks("notes");
    checks.notNull("id", id);
    checks.notNull("content", content);
    checks.required("content", content, isInsert);
    checks.notNull("createdAt", createdAt);
    checks.raise(description());
}

QString PartialNote::description() const
{
    return QStringLiteral("PartialNote(id: %1, content: %2, createdAt: %3, attachmentType: %4, attachmentPath: %5, "
                          "attachmentDurationMs: %6, stackId: %7, replyToId: %8)")
        .arg(describe(id), describe(content), describe(createdAt), describe(attachmentType), describe(attachmentPath),
            describe(attachmentDurationMs), describe(stackId), describe(replyToId));
}

} // namespace quillery
