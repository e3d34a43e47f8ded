// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/local/value.h"
#include "platform/app_export.h"

#include <QDateTime>
#include <QString>

namespace quillery {

// A partial row of "stacks": every field absent or present. A present name
// holds 1 to maxNameLength UTF-16 code units.
struct APP_EXPORT PartialStack {
    static constexpr qsizetype maxNameLength = 80;

    Value<qint64> id;
    Value<QString> name;
    Value<QDateTime> createdAt;

    static PartialStack insert(QString name, Value<QDateTime> createdAt = {});
    // A name from elsewhere (another app's label or folder) as the store
    // takes it: trimmed, and when longer than maxNameLength cut at a
    // character boundary with "…" at the end.
    static QString fittedName(const QString &name);

    // Throws InvalidDataError when the row may not be written.
    void validate(bool isInsert) const;
    QString description() const;
};

} // namespace quillery
