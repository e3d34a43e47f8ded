// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QVariant>

#include <optional>

namespace quillery {

// What the stack picker yields: an existing stack, the timeline, or the wish
// to create a new stack first.
struct APP_EXPORT MacOSStackSelection {
    std::optional<qint64> stackId;
    bool isCreateNew = false;

    static MacOSStackSelection stack(qint64 id) { return {id, false}; }
    static MacOSStackSelection timeline() { return {std::nullopt, false}; }
    static MacOSStackSelection createNew() { return {std::nullopt, true}; }

    // {stackId (null for the timeline), isCreateNew}, as the picker's QML hands it over.
    QVariantMap toVariant() const;
    static std::optional<MacOSStackSelection> fromVariant(const QVariant &value);
    bool operator==(const MacOSStackSelection &) const = default;
};

} // namespace quillery
