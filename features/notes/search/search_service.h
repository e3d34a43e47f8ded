// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/notes/search/search_hit.h"
#include "features/notes/search/search_result.h"
#include "platform/app_export.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <atomic>
#include <memory>
#include <optional>

namespace quillery {

class AppDatabase;

// Finds every stack whose name and every note or reply whose text contains
// the query, newest first. It reads the store anew for each call and keeps
// nothing between calls; the notes are found through the store's search
// index once it is built, by a scan before.
//
// Letter case is ignored for every letter, in the full Unicode case folding
// of both the query and the stored text ("École" finds "école", "STRASSE"
// finds "Straße"); "%" and "_" in the query keep their LIKE meaning (any run
// of characters, any one character). Spaces at the ends of the query are
// part of what must be found.
class APP_EXPORT SearchService {
public:
    // Set by the caller when nobody waits for a search any longer: one that
    // has not started yet does not run, and one that runs stops in its scan.
    using StopFlag = std::shared_ptr<std::atomic<bool>>;

    explicit SearchService(AppDatabase *database);

    // Every hit with its texts. Failures of the store reach the caller as they are.
    QCoro::Task<QList<SearchResult>> search(QString query);
    // The same, or nothing once `stop` was set before the search finished.
    QCoro::Task<std::optional<QList<SearchResult>>> search(QString query, StopFlag stop);

    // The first `count` hits with their texts, found without looking
    // further than they need; `complete` when there are no more.
    struct FirstResults {
        QList<SearchResult> results;
        bool complete = true;
    };
    QCoro::Task<std::optional<FirstResults>> searchFirst(QString query, int count, StopFlag stop);
    // Every hit, without texts.
    QCoro::Task<std::optional<QList<SearchHit>>> searchAll(QString query, StopFlag stop);
    // The hits' texts, in their order; a hit gone meanwhile has none.
    QCoro::Task<QList<SearchResult>> readResults(QList<SearchHit> hits);

private:
    template <class T, class Job>
    QCoro::Task<std::optional<T>> run(QString query, StopFlag stop, Job job);

    QPointer<AppDatabase> m_database;
};

} // namespace quillery
