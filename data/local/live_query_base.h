// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/local/app_database.h"
#include "data/local/database_connection.h"
#include "platform/app_export.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace quillery {

// Shared part of every live query, so the store can tell each one about writes.
class APP_EXPORT LiveQueryBase : public QObject {
    Q_OBJECT

public:
    ~LiveQueryBase() override;

    Tables readTables() const { return m_reads; }
    // Stops the query: nothing is delivered after this.
    void cancel();
    bool isCancelled() const { return m_cancelled; }
    // The store's writesIssued() when the run behind the newest delivered
    // list started: that list shows every write up to this count.
    quint64 deliveredAsOf() const { return m_deliveredAsOf; }

    // Returns once a list that shows every write up to the store's
    // writesIssued() count `asOf` has been delivered, a run has failed, or
    // the query has ended. A screen awaits it after its own write, so that
    // its action ends with the result on screen without a second read.
    QCoro::Task<> awaitDeliveryOf(quint64 asOf);

Q_SIGNALS:
    // A run ended: its list delivered, or failed.
    void runFinished(bool failed);

protected:
    LiveQueryBase(AppDatabase *database, Tables reads);

    // Starts a run; an earlier run still queued or running is abandoned.
    virtual void run() = 0;

    // The run in flight: skipped on the worker if still queued when abandoned.
    std::shared_ptr<std::atomic<bool>> m_abandon;
    quint64 m_generation = 0;
    quint64 m_deliveredAsOf = 0;
    QPointer<AppDatabase> m_database;

private:
    friend class AppDatabase;
    void writeIssued();
    void writeSettled();

    Tables m_reads;
    bool m_cancelled = false;
};

} // namespace quillery
