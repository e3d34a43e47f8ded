// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace quillery {

// Reading and writing the fields of records' JSON forms. Every failure is a
// JsonFormatError naming the key.
namespace recordjson {

using json = nlohmann::ordered_json;

const json &requiredKey(const json &object, const char *key);
qint64 readInteger(const json &value, const char *key);
QString readText(const json &value, const char *key);
std::optional<qint64> optionalInteger(const json &object, const char *key);
std::optional<QString> optionalText(const json &object, const char *key);
// Milliseconds since the epoch, or an ISO 8601 text.
QDateTime readDateTime(const json &object, const char *key);
json jsonOf(const std::optional<QString> &value);
json jsonOf(const std::optional<qint64> &value);
void requireObject(const json &value);

} // namespace recordjson

} // namespace quillery
