// SPDX-License-Identifier: GPL-3.0-or-later
#include "theme/theme_models.h"

#include "theme/color_utils.h"
#include "theme/custom_theme_definition.h"

#include <QCoreApplication>

#include <stdexcept>

namespace quillery {

namespace {

// Turns a user-defined palette into stored JSON and back, and expands it into a selectable theme.
// Reading first checks that all five keys are there, then the type of each value, and throws
// std::invalid_argument at the first fault, so a caller gets a full definition or none. Expansion
// works from three colours: the light and dark sets share them and differ in their containers.
QRgb colorFrom(const nlohmann::json &json, const char *key)
{
    const auto &value = json.at(key);
    // Parsed JSON holds 4294967295 as an unsigned number and it passes. 4294967296 is too large,
    // and -1 or 1.0 has another number type, so these throw instead of being cut to 32 bits.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() <= 0xFFFFFFFFu)
        return QRgb(value.get<std::uint64_t>());
    throw std::invalid_argument(std::string("\"") + key + "\" is not a 32-bit colour");
}

QString textFrom(const nlohmann::json &json, const char *key)
{
    const auto &value = json.at(key);
    if (!value.is_string())
        throw std::invalid_argument(std::string("\"") + key + "\" is not a string");
    return QString::fromStdString(value.get<std::string>());
}

} // namespace

nlohmann::ordered_json CustomThemeDefinition::toJson() const
{
    nlohmann::ordered_json json;
    json["id"] = id.toStdString();
    json["name"] = name.toStdString();
    json["primary"] = std::uint32_t(primary);
    json["secondary"] = std::uint32_t(secondary);
    json["tertiary"] = std::uint32_t(tertiary);
    return json;
}

CustomThemeDefinition CustomThemeDefinition::fromJson(const nlohmann::json &json)
{
    if (!json.is_object())
        throw std::invalid_argument("a custom theme is not a JSON object");
    for (const char *key : {"id", "name", "primary", "secondary", "tertiary"}) {
        if (!json.contains(key))
            throw std::invalid_argument(std::string("a custom theme has no \"") + key + "\"");
    }
    return {textFrom(json, "id"), textFrom(json, "name"), colorFrom(json, "primary"), colorFrom(json, "secondary"),
        colorFrom(json, "tertiary")};
}

AppThemeDescriptor CustomThemeDefinition::toDescriptor() const
{
    auto buildSchemeColor = [this](bool dark) {
        auto container = [dark](QRgb color) {
            return (dark ? darken(QColor::fromRgba(color)) : lighten(QColor::fromRgba(color))).rgba();
        };
        ThemeColorSet set;
        set.primary = primary;
        set.secondary = secondary;
        set.tertiary = tertiary;
        set.appBarColor = primary;
        set.primaryContainer = container(primary);
        set.secondaryContainer = container(secondary);
        set.tertiaryContainer = container(tertiary);
        return set;
    };
    return {id,
        ThemeScheme{name, QCoreApplication::translate("Theme", "Custom user-defined palette"), buildSchemeColor(false),
            buildSchemeColor(true)}};
}

} // namespace quillery
