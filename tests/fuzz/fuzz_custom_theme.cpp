// SPDX-License-Identifier: GPL-3.0-or-later
// The custom theme reader over any JSON. A theme read must write back to
// JSON that reads as the same theme, and give a descriptor.
#include "tests/fuzz/fuzz_support.h"
#include "theme/custom_theme_definition.h"
#include "theme/theme_models.h"

#include <nlohmann/json.hpp>

using quillery::CustomThemeDefinition;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    quillery::fuzz::quietQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const nlohmann::json value = nlohmann::json::parse(data, data + size, nullptr, false);
    if (value.is_discarded())
        return 0;
    try {
        const CustomThemeDefinition theme = CustomThemeDefinition::fromJson(value);
        const CustomThemeDefinition again
            = CustomThemeDefinition::fromJson(nlohmann::json::parse(theme.toJson().dump()));
        if (!(again == theme))
            quillery::fuzz::broken("a theme read back from its own JSON differs");
        (void)theme.toDescriptor();
    } catch (const std::exception &) {
    }
    return 0;
}
