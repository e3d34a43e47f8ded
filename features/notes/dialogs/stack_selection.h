// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QVariant>

#include <optional>

namespace quillery {

// What the stack picker yields: an existing stack, the timeline, or the wish
// to create a new stack first.
struct APP_EXPORT StackSelection {
    std::optional<qint64> stackId;
    bool isCreateNew = false;

    static StackSelection stack(qint64 id) { return {id, false}; }
    static StackSelection timeline() { return {std::nullopt, false}; }
    static StackSelection createNew() { return {std::nullopt, true}; }

    // {stackId (null for the timeline), isCreateNew}, as the picker's QML hands it over.
    QVariantMap toVariant() const;
    static std::optional<StackSelection> fromVariant(const QVariant &value);
    bool operator==(const StackSelection &) const = default;
};

} // namespace quillery
