// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/link_preview_fetcher.h"

#include <QHash>
#include <QList>
#include <QObject>

#include <optional>

namespace quillery::test {

// A fetcher that answers from tables the test fills and logs what it was
// asked. Held, its answers wait until release(), so a test can see how many
// reads run at once and drop cards while a read is on its way.
class FakeLinkPreviewFetcher final : public QObject, public LinkPreviewFetcher {
    Q_OBJECT

public:
    QCoro::Task<LinkPreviewPage> fetchPage(QUrl url) override;
    QCoro::Task<QImage> fetchImage(QUrl url, QSize maxSize) override;

    // Links without an entry fail, as an unreachable page does.
    QHash<QString, LinkPreviewPage> pages;
    QHash<QString, QImage> images;
    QList<QString> pageRequests;
    QList<QString> imageRequests;
    // Reads started and not yet answered.
    int waiting = 0;

    bool holding = false;
    void release() { Q_EMIT released(); }

Q_SIGNALS:
    void released();
};

} // namespace quillery::test
