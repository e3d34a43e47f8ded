// SPDX-License-Identifier: GPL-3.0-or-later
#include "chrome/dialog_request.h"

#include <QJSValue>

namespace quillery {

DialogRequest::DialogRequest(int kind, QVariantMap args, QObject *parent)
    : QObject(parent)
    , m_kind(kind)
    , m_args(std::move(args))
{
}

DialogRequest::~DialogRequest()
{
    // Whoever awaits this request resumes with no result.
    finish(QVariant());
}

void DialogRequest::finish(const QVariant &result)
{
    // Answers from QML arrive as script values; keep plain variants.
    const QVariant plain
        = result.metaType() == QMetaType::fromType<QJSValue>() ? qvariant_cast<QJSValue>(result).toVariant() : result;
    if (m_answer.give(plain))
        Q_EMIT finished();
}

} // namespace quillery
