// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QFont>
#include <QRgb>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

namespace quillery {

// One selectable font. Every text style of the application is set in it.
struct FontOption {
    QString id;
    QString label;

    QString family() const { return label; }
    // The given style with its family replaced; size and weight stay.
    QFont apply(QFont style) const
    {
        style.setFamilies(QStringList{family()});
        return style;
    }
};

} // namespace quillery
