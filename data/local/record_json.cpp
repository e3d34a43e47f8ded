// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/local/record_json.h"

#include "data/local/json_format_error.h"
#include "data/local/stored_time.h"

namespace quillery {

namespace recordjson {

// Reads and writes single fields of JSON records, throwing JsonFormatError on unfit input. The
// read functions check a value's type before converting it; the optional ones return nullopt for a
// missing or null key and otherwise reuse those checks, so a wrong type still throws.
const json &requiredKey(const json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        throw JsonFormatError(std::string("The key \"") + key + "\" is required.");
    // The reference points into `object`, which must outlive its use.
    return *it;
}

qint64 readInteger(const json &value, const char *key)
{
    // Goes by the JSON type and not the amount, so 3.0 is refused.
    if (!value.is_number_integer())
        throw JsonFormatError(std::string("The value of \"") + key + "\" must be an integer.");
    return value.get<qint64>();
}

QString readText(const json &value, const char *key)
{
    if (!value.is_string())
        throw JsonFormatError(std::string("The value of \"") + key + "\" must be a string.");
    return QString::fromStdString(value.get<std::string>());
}

std::optional<qint64> optionalInteger(const json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return std::nullopt;
    return readInteger(*it, key);
}

std::optional<QString> optionalText(const json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return std::nullopt;
    return readText(*it, key);
}

QDateTime readDateTime(const json &object, const char *key)
{
    const json &value = requiredKey(object, key);
    if (value.is_number_integer())
        return QDateTime::fromMSecsSinceEpoch(value.get<qint64>(), Qt::LocalTime);
    const QString text
        = value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString::fromStdString(value.dump());
    if (const auto parsed = parseIso8601(text))
        return *parsed;
    throw JsonFormatError(std::string("The value of \"") + key + "\" is not a date-time: " + text.toStdString());
}

json jsonOf(const std::optional<QString> &value)
{
    // An unset value becomes an explicit null, so the key stays in the record.
    return value ? json(value->toStdString()) : json(nullptr);
}

json jsonOf(const std::optional<qint64> &value)
{
    return value ? json(*value) : json(nullptr);
}

void requireObject(const json &value)
{
    if (!value.is_object())
        throw JsonFormatError("A record must be a JSON object.");
}

} // namespace recordjson

} // namespace quillery
