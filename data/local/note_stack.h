// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>

#include <nlohmann/json.hpp>

namespace quillery {

// One row of "stacks", its creation time kept as a note's is.
struct APP_EXPORT NoteStack {
    qint64 id = 0;
    QString name;
    qint64 createdAtMs = 0;

    QDateTime createdAt() const { return QDateTime::fromMSecsSinceEpoch(createdAtMs, Qt::LocalTime); }
    void setCreatedAt(const QDateTime &time) { createdAtMs = time.toMSecsSinceEpoch(); }

    bool operator==(const NoteStack &other) const = default;

    nlohmann::ordered_json toJson() const;
    static NoteStack fromJson(const nlohmann::ordered_json &json);
};

} // namespace quillery

Q_DECLARE_TYPEINFO(quillery::NoteStack, Q_RELOCATABLE_TYPE);
Q_DECLARE_METATYPE(quillery::NoteStack)
