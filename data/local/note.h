// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace quillery {

// One row of "notes". Creation times are kept as milliseconds since the epoch
// and turned into a local date-time when asked for: a timeline of 100,000
// notes is read whole after every write, and only the bubbles on screen ever
// show their time.
struct APP_EXPORT Note {
    qint64 id = 0;
    QString content;
    qint64 createdAtMs = 0;
    std::optional<QString> attachmentType;
    std::optional<QString> attachmentPath;
    std::optional<qint64> attachmentDurationMs;
    std::optional<qint64> stackId;
    std::optional<qint64> replyToId;

    // The creation time in the local time zone.
    QDateTime createdAt() const { return QDateTime::fromMSecsSinceEpoch(createdAtMs, Qt::LocalTime); }
    void setCreatedAt(const QDateTime &time) { createdAtMs = time.toMSecsSinceEpoch(); }

    bool operator==(const Note &other) const = default;

    nlohmann::ordered_json toJson() const;
    static Note fromJson(const nlohmann::ordered_json &json);
};

} // namespace quillery

// Lists of records grow by moving memory, not element by element.
Q_DECLARE_TYPEINFO(quillery::Note, Q_RELOCATABLE_TYPE);
Q_DECLARE_METATYPE(quillery::Note)
