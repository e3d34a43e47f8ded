// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/local/value.h"
#include "platform/app_export.h"

#include <QDateTime>
#include <QString>

namespace quillery {

// A partial row of "stacks": every field absent or present. A present name
// holds 1 to 80 UTF-16 code units.
struct APP_EXPORT StacksCompanion {
    Value<qint64> id;
    Value<QString> name;
    Value<QDateTime> createdAt;

    static StacksCompanion insert(QString name, Value<QDateTime> createdAt = {});

    // Throws InvalidDataError when the row may not be written.
    void validate(bool isInsert) const;
    QString description() const;
};

} // namespace quillery
