// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quillery {

// The platform's dialogs for opening one file and for choosing where to save
// one. Each yields the chosen file's absolute path, or nothing when the user
// cancels.
class APP_EXPORT FileSelector {
public:
    static constexpr const char *serviceName = "file-selector";

    virtual ~FileSelector();

    // `extensions` without dots, e.g. {"png", "jpg"}; none offers every file.
    virtual QCoro::Task<std::optional<QString>> openFile(QString title, QStringList extensions) = 0;
    // Proposes `suggestedName`; the chosen name is made to end in the first
    // extension when it has none of them.
    virtual QCoro::Task<std::optional<QString>> saveFile(QString title, QString suggestedName, QStringList extensions)
        = 0;
};

} // namespace quillery
