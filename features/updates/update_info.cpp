// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/updates/update_info.h"

#include <QDateTime>
#include <QStringDecoder>

#include <stdexcept>

namespace quillery {

namespace {

// Turns the bytes of an update feed into an UpdateInfo and compares version texts. fromFeed
// decodes the body to text, parses that as JSON and passes it to fromJson, which reads the keys
// through field and text. These three throw on a missing key or a wrong type; fromFeed catches
// that, and the parser's own exceptions, and returns nothing instead. requiresForceUpdate stands
// apart from this path and works on the minimumVersion already stored.
const nlohmann::json &field(const nlohmann::json &json, const char *key)
{
    if (!json.contains(key))
        throw std::invalid_argument(std::string("the feed has no \"") + key + "\"");
    return json.at(key);
}

QString text(const nlohmann::json &json, const char *key)
{
    const auto &value = field(json, key);
    if (!value.is_string())
        throw std::invalid_argument(std::string("\"") + key + "\" is not a string");
    return QString::fromStdString(value.get<std::string>());
}

} // namespace

UpdateInfo UpdateInfo::fromJson(const nlohmann::json &json)
{
    if (!json.is_object())
        throw std::invalid_argument("the feed is not a JSON object");
    UpdateInfo info;
    info.version = text(json, "version");
    const auto &build = field(json, "buildNumber");
    // A build number written as 42.0 is refused too, since the parser holds it as a floating-point
    // value.
    if (!build.is_number_integer())
        throw std::invalid_argument("\"buildNumber\" is not an integer");
    info.buildNumber = build.get<qint64>();
    info.releaseDate = text(json, "releaseDate");
    // The date is parsed only as a check; releaseDate keeps the feed's own text.
    if (!QDateTime::fromString(info.releaseDate, Qt::ISODateWithMs).isValid()
        && !QDateTime::fromString(info.releaseDate, Qt::ISODate).isValid()) {
        throw std::invalid_argument("\"releaseDate\" is not a date-time");
    }
    info.downloadUrl = text(json, "downloadUrl");
    info.releaseNotes = text(json, "releaseNotes");
    info.minimumVersion = text(json, "minimumVersion");
    const auto &critical = field(json, "critical");
    if (!critical.is_boolean())
        throw std::invalid_argument("\"critical\" is not a boolean");
    info.critical = critical.get<bool>();
    return info;
}

namespace {

// The Content-Type's charset rule: UTF-8 for JSON that names none, the named
// one otherwise, Latin-1 when nothing is named.
std::optional<QString> decodeBody(const QByteArray &body, const QString &contentType)
{
    const QStringList parts = contentType.split(QLatin1Char(';'));
    const QString mime = parts.value(0).trimmed().toLower();
    QString charset;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString parameter = parts.at(i).trimmed();
        if (parameter.startsWith(QStringLiteral("charset="), Qt::CaseInsensitive)) {
            charset = parameter.mid(8).trimmed();
            // A lone quote mark both starts and ends the text, so the size test keeps it from
            // passing as a pair.
            if (charset.size() >= 2 && charset.startsWith(QLatin1Char('"')) && charset.endsWith(QLatin1Char('"')))
                charset = charset.mid(1, charset.size() - 2);
        }
    }
    // An empty "charset=" also ends up here. A bare "application/json" gives UTF-8, a bare
    // "text/plain" ISO-8859-1.
    if (charset.isEmpty())
        charset = mime == QStringLiteral("application/json") ? QStringLiteral("UTF-8") : QStringLiteral("ISO-8859-1");
    QStringDecoder decoder(charset.toLatin1().constData());
    if (!decoder.isValid())
        return std::nullopt;
    // decode() returns a lazy object, and converting it to QString does the work. With auto here,
    // hasError() would be asked before any byte was read.
    QString text = decoder.decode(body);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

std::optional<UpdateInfo> UpdateInfo::fromFeed(const QByteArray &body, const QString &contentType)
{
    const std::optional<QString> text = decodeBody(body, contentType);
    if (!text)
        return std::nullopt;
    try {
        return fromJson(nlohmann::json::parse(text->toStdString()));
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

QList<int> UpdateInfo::parseVersion(const QString &text)
{
    QList<int> components;
    // "1.4.2-beta" gives 1, 4, 0, and an empty text gives a single 0.
    for (const QString &piece : text.split(QLatin1Char('.'))) {
        bool ok = false;
        const int value = piece.trimmed().toInt(&ok, 10);
        components.append(ok ? value : 0);
    }
    return components;
}

bool UpdateInfo::requiresForceUpdate(const QString &currentVersion) const
{
    const QList<int> current = parseVersion(currentVersion);
    const QList<int> minimum = parseVersion(minimumVersion);
    // The first difference decides: 1.9 against a minimum of 1.10.0 ties on 1, then 9 < 10 yields
    // true. Missing components count as 0, so 2.0 equals 2.0.0.
    for (int i = 0; i < 3; ++i) {
        const int a = current.value(i, 0);
        const int b = minimum.value(i, 0);
        if (a != b)
            return a < b;
    }
    return false;
}

} // namespace quillery
