// SPDX-License-Identifier: GPL-3.0-or-later
#include "chrome/page_request.h"

namespace quillery {

// Carries one route with its arguments and settles m_closed once, be it through a null page, the
// page's destruction, a call to finish() or its own destructor.
PageRequest::PageRequest(QString route, QVariantMap args, QObject *parent)
    : QObject(parent)
    , m_route(std::move(route))
    , m_args(std::move(args))
{
}

PageRequest::~PageRequest()
{
    finish();
}

void PageRequest::follow(QObject *page)
{
    if (!page) {
        finish();
        return;
    }
    m_page = page;
    connect(page, &QObject::destroyed, this, &PageRequest::finish);
}

void PageRequest::answer(const QVariant &value)
{
    // Once the request has finished, a late answer is dropped.
    if (!isFinished())
        Q_EMIT answered(value);
}

void PageRequest::finish()
{
    if (m_closed.give(QVariant()))
        Q_EMIT finished();
}

} // namespace quillery
