// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QSet>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace quillery {

class ByteStream;

// Reads a JSON array of objects from a stream, one element at a time, with
// memory that does not grow with the array: no element is kept once it has
// been handed over. What one element can cost is bounded too: a string value
// longer than `maxStringBytes` in its JSON form is cut short (and its key
// reported as cut), an element longer than `maxElementBytes` or nested deeper
// than `maxDepth` fails the read. Failures are BackupErrors that name the entry.
class APP_EXPORT JsonArrayReader {
public:
    struct Limits {
        qint64 maxStringBytes = 8 * 1024 * 1024;
        qint64 maxElementBytes = 16 * 1024 * 1024;
        int maxDepth = 32;
    };

    // The element (the visitor may take its values), and the keys of its
    // string values that were cut short.
    using Visitor = std::function<void(nlohmann::ordered_json &element, const QSet<std::string> &cutKeys)>;

    JsonArrayReader(ByteStream &input, QString entryName, Limits limits);
    JsonArrayReader(ByteStream &input, QString entryName)
        : JsonArrayReader(input, std::move(entryName), Limits())
    {
    }

    void forEach(const Visitor &visit);

private:
    ByteStream &m_input;
    QString m_entryName;
    Limits m_limits;
};

} // namespace quillery
