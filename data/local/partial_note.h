// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/local/value.h"
#include "platform/app_export.h"

#include <QDateTime>
#include <QString>

namespace quillery {

// A partial row of "notes": every field absent or present.
struct APP_EXPORT PartialNote {
    Value<qint64> id;
    Value<QString> content;
    Value<QDateTime> createdAt;
    Value<QString> attachmentType;
    Value<QString> attachmentPath;
    Value<qint64> attachmentDurationMs;
    Value<qint64> stackId;
    Value<qint64> replyToId;

    static PartialNote insert(QString content, Value<QDateTime> createdAt = {}, Value<QString> attachmentType = {},
        Value<QString> attachmentPath = {}, Value<qint64> attachmentDurationMs = {}, Value<qint64> stackId = {},
        Value<qint64> replyToId = {});

    // Throws InvalidDataError when the row may not be written.
    void validate(bool isInsert) const;
    QString description() const;
};

} // namespace quillery
