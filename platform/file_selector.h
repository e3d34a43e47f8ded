// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quillery {

// The platform's dialog for opening one file. Yields the chosen file's
// absolute path, or nothing when the user cancels.
class APP_EXPORT FileSelector {
public:
    static constexpr const char *serviceName = "file-selector";

    virtual ~FileSelector();

    // `extensions` without dots, e.g. {"png", "jpg"}.
    virtual QCoro::Task<std::optional<QString>> openFile(QString title, QStringList extensions) = 0;
};

} // namespace quillery
