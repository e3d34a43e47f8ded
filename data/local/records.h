// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/app_export.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>

namespace quillery {

enum class NoteAttachmentType { image, audio };

APP_EXPORT QString attachmentTypeName(NoteAttachmentType type);
APP_EXPORT std::optional<NoteAttachmentType> attachmentTypeFromName(const QString &name);

// A record whose JSON form is missing a required key or holds a value of the wrong type.
class APP_EXPORT JsonFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A partial row that failed its checks; nothing was written.
class APP_EXPORT InvalidDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Seconds since the epoch as the database stores them: sub-second parts are
// dropped toward negative infinity, so times before 1970 round down as well.
APP_EXPORT qint64 toStoredSeconds(const QDateTime &dateTime);
APP_EXPORT QDateTime fromStoredSeconds(qint64 seconds);

// Creation times are kept as milliseconds since the epoch and turned into a
// local date-time when asked for: a timeline of 100,000 notes is read whole
// after every write, and only the bubbles on screen ever show their time.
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

// One field of a partial row: absent (not written), or present and holding a
// value or null.
template <class T>
class Value {
public:
    Value() = default;
    Value(T value)
        : m_present(true)
        , m_value(std::move(value))
    {
    }
    Value(std::optional<T> value)
        : m_present(true)
        , m_value(std::move(value))
    {
    }

    static Value absent() { return Value(); }
    static Value null() { return Value(std::optional<T>()); }

    bool isPresent() const { return m_present; }
    bool isNull() const { return m_present && !m_value; }
    const std::optional<T> &value() const { return m_value; }

    bool operator==(const Value &other) const = default;

private:
    bool m_present = false;
    std::optional<T> m_value;
};

struct APP_EXPORT NotesCompanion {
    Value<qint64> id;
    Value<QString> content;
    Value<QDateTime> createdAt;
    Value<QString> attachmentType;
    Value<QString> attachmentPath;
    Value<qint64> attachmentDurationMs;
    Value<qint64> stackId;
    Value<qint64> replyToId;

    static NotesCompanion insert(QString content, Value<QDateTime> createdAt = {}, Value<QString> attachmentType = {},
                                 Value<QString> attachmentPath = {}, Value<qint64> attachmentDurationMs = {},
                                 Value<qint64> stackId = {}, Value<qint64> replyToId = {});

    // Throws InvalidDataError when the row may not be written.
    void validate(bool isInsert) const;
    QString description() const;
};

struct APP_EXPORT StacksCompanion {
    Value<qint64> id;
    Value<QString> name;
    Value<QDateTime> createdAt;

    static StacksCompanion insert(QString name, Value<QDateTime> createdAt = {});

    void validate(bool isInsert) const;
    QString description() const;
};

} // namespace quillery

// Lists of records grow by moving memory, not element by element.
Q_DECLARE_TYPEINFO(quillery::Note, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(quillery::NoteStack, Q_RELOCATABLE_TYPE);

Q_DECLARE_METATYPE(quillery::Note)
Q_DECLARE_METATYPE(quillery::NoteStack)
