// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/fake_link_preview_fetcher.h"

#include <QPointer>

#include <qcoro/qcorosignal.h>

namespace quillery::test {

// Logs each request at once, waits for the release signal if holding is set, and only then looks
// up the answer, so a test can still fill the tables while a read is held. Releasing doesn't clear
// holding, so later reads wait again.
QCoro::Task<LinkPreviewPage> FakeLinkPreviewFetcher::fetchPage(QUrl url)
{
    const QString link = url.toString();
    pageRequests.append(link);
    ++waiting;
    if (holding)
        co_await qCoro(this, &FakeLinkPreviewFetcher::released);
    --waiting;
    const auto found = pages.constFind(link);
    if (found == pages.constEnd())
        throw LinkPreviewError("the fake web has no page at " + link.toStdString());
    co_return *found;
}

QCoro::Task<QImage> FakeLinkPreviewFetcher::fetchImage(QUrl url, QSize maxSize)
{
    const QString link = url.toString();
    imageRequests.append(link);
    ++waiting;
    if (holding)
        co_await qCoro(this, &FakeLinkPreviewFetcher::released);
    // Lowered before the lookup, so a read that fails is no longer counted either.
    --waiting;
    const auto found = images.constFind(link);
    if (found == images.constEnd())
        throw LinkPreviewError("the fake web has no picture at " + link.toStdString());
    // Bounding by the picture's own size prevents enlarging: with a 100x100 limit, 400x200 becomes
    // 100x50 and 50x40 stays as it is.
    co_return found->scaled(found->size().boundedTo(maxSize), Qt::KeepAspectRatio);
}

} // namespace quillery::test
