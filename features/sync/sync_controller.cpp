// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/sync/sync_controller.h"

#include "data/local/app_database.h"
#include "data/local/sqlite_connection.h"
#include "features/sync/replicator.h"
#include "features/sync/sync_ledger.h"
#include "platform/pending_answer.h"
#include "platform/preferences.h"
#include "platform/secret_store.h"

#include <QCoreApplication>
#include <QLocale>
#include <QLoggingCategory>

namespace quillery {

namespace {

Q_LOGGING_CATEGORY(lcSync, "quillery.sync")

constexpr int kLongestRetryMs = 5 * 60 * 1000;

QString problemText(SyncProblem problem)
{
    switch (problem) {
    case SyncProblem::AddressNotAllowed:
        return QCoreApplication::translate("Sync", "Sync needs an https address (http only to this computer).");
    case SyncProblem::ServerUnreachable:
        return QCoreApplication::translate("Sync", "The server cannot be reached.");
    case SyncProblem::WrongPassword:
        return QCoreApplication::translate("Sync", "The server does not accept this user name and password.");
    case SyncProblem::AccessDenied:
        return QCoreApplication::translate("Sync", "This user may not use the database.");
    case SyncProblem::DatabaseMissing:
        return QCoreApplication::translate("Sync", "The server has no database of this name.");
    case SyncProblem::CertificateNotTrusted:
        return QCoreApplication::translate("Sync", "The server's certificate is not trusted.");
    case SyncProblem::ServerFailed:
        return QCoreApplication::translate("Sync", "The server answered with a failure.");
    case SyncProblem::AnswerTooLarge:
        return QCoreApplication::translate("Sync", "The server sent more in one answer than Quillery reads at once.");
    }
    return {};
}

} // namespace

SyncController::SyncController(AppDatabase *database, std::shared_ptr<Preferences> preferences,
    std::shared_ptr<SecretStore> secrets, AttachmentStorage attachments, Options options, QObject *parent)
    : QObject(parent)
    , m_database(database)
    , m_preferences(std::move(preferences))
    , m_secrets(std::move(secrets))
    , m_attachments(std::move(attachments))
    , m_options(options)
    , m_retryMs(options.retryMs)
{
    if (m_preferences) {
        m_endpoint.server = QUrl(m_preferences->getString(QString::fromLatin1(serverKey)).value_or(QString()));
        m_endpoint.database = m_preferences->getString(QString::fromLatin1(databaseKey)).value_or(QString());
        m_endpoint.user = m_preferences->getString(QString::fromLatin1(userKey)).value_or(QString());
        m_automatic = m_preferences->getBool(QString::fromLatin1(automaticKey)).value_or(true);
    }
    m_settle.setSingleShot(true);
    m_settle.setInterval(m_options.settleMs);
    connect(&m_settle, &QTimer::timeout, this, &SyncController::requestRound);
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &SyncController::requestRound);
    if (m_database)
        connect(m_database, &AppDatabase::changed, this, &SyncController::onStoreChanged);
}

SyncController::~SyncController()
{
    for (PendingAnswer &waiting : m_roundDone)
        waiting.give(false);
}

bool SyncController::isConfigured() const
{
    return m_endpoint.server.isValid() && !m_endpoint.server.host().isEmpty() && !m_endpoint.database.isEmpty();
}

QString SyncController::statusText() const
{
    if (!isConfigured())
        return QCoreApplication::translate("Sync", "Sync is off.");
    if (!hasPassword())
        return QCoreApplication::translate("Sync", "Enter the password to sync.");
    QString text;
    if (m_busy) {
        text = m_progress.isEmpty() ? QCoreApplication::translate("Sync", "Syncing…") : m_progress;
    } else if (m_problem) {
        text = problemText(*m_problem);
    } else if (!m_failure.isEmpty()) {
        text = m_failure;
    } else if (m_lastSync) {
        const QLocale locale;
        const QDateTime local = m_lastSync->toLocalTime();
        const QString when = local.date() == QDate::currentDate() ? locale.toString(local.time(), QLocale::ShortFormat)
                                                                  : locale.toString(local, QLocale::ShortFormat);
        text = QCoreApplication::translate("Sync", "Last synced at %1.").arg(when);
        if (m_pending > 0)
            text += QLatin1Char(' ')
                + QCoreApplication::translate("Sync", "%n change(s) waiting.", nullptr, int(m_pending));
    } else {
        text = QCoreApplication::translate("Sync", "Not synced yet.");
    }
    if (m_passwordNotKept)
        text += QLatin1Char(' ')
            + QCoreApplication::translate(
                "Sync", "The password is kept for this session only: no password store is running.");
    return text;
}

QCoro::Task<> SyncController::start()
{
    QPointer<SyncController> self(this);
    if (!isConfigured())
        co_return;
    if (!m_endpoint.user.isEmpty() && m_secrets) {
        try {
            auto reading = m_secrets->read(QString::fromLatin1(passwordKey));
            const std::optional<QString> password = co_await reading;
            if (!self)
                co_return;
            m_endpoint.password = password.value_or(QString());
        } catch (const std::exception &error) {
            if (!self)
                co_return;
            qCWarning(lcSync) << "The sync password could not be read:" << error.what();
            m_passwordNotKept = true;
        }
    }
    remake();
    Q_EMIT settingsChanged();
    Q_EMIT statusChanged();
    if (m_automatic)
        requestRound();
}

QString SyncController::connectTo(
    const QString &address, const QString &database, const QString &user, const QString &password)
{
    QUrl server(address.trimmed(), QUrl::TolerantMode);
    if (server.scheme().isEmpty() || server.host().isEmpty())
        return QCoreApplication::translate("Sync", "Enter the server's address, as https://… .");
    // A password never goes into the settings file, also not inside the address.
    server
        = server.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::StripTrailingSlash);
    if (!CouchEndpoint::isAllowed(server))
        return problemText(SyncProblem::AddressNotAllowed);
    const QString name = database.trimmed();
    if (name.isEmpty())
        return QCoreApplication::translate("Sync", "Enter the name of the database.");
    const QString who = user.trimmed();
    try {
        m_preferences->setString(QString::fromLatin1(serverKey), server.toString());
        m_preferences->setString(QString::fromLatin1(databaseKey), name);
        m_preferences->setString(QString::fromLatin1(userKey), who);
    } catch (const std::exception &error) {
        qCWarning(lcSync) << "The sync settings could not be saved:" << error.what();
        return QCoreApplication::translate("Sync", "The sync settings could not be saved.");
    }
    const bool sameUser = who == m_endpoint.user && server == m_endpoint.server;
    m_endpoint.server = server;
    m_endpoint.database = name;
    m_endpoint.user = who;
    if (!password.isEmpty()) {
        m_endpoint.password = password;
        keepPassword(who, password);
    } else if (!sameUser) {
        m_endpoint.password.clear();
    }
    m_problem.reset();
    m_failure.clear();
    m_retryMs = m_options.retryMs;
    remake();
    Q_EMIT settingsChanged();
    Q_EMIT statusChanged();
    requestRound();
    return {};
}

QCoro::Task<> SyncController::keepPassword(QString user, QString password)
{
    QPointer<SyncController> self(this);
    if (user.isEmpty())
        co_return;
    bool kept = false;
    if (m_secrets) {
        try {
            auto writing = m_secrets->write(QString::fromLatin1(passwordKey), password);
            co_await writing;
            kept = true;
        } catch (const std::exception &error) {
            qCWarning(lcSync) << "The sync password could not be kept:" << error.what();
        }
    }
    if (!self)
        co_return;
    m_passwordNotKept = !kept;
    Q_EMIT statusChanged();
}

void SyncController::syncNow()
{
    if (!isConfigured())
        return;
    m_retry.stop();
    m_retryMs = m_options.retryMs;
    requestRound();
}

void SyncController::setAutomatic(bool automatic)
{
    if (automatic == m_automatic)
        return;
    try {
        if (m_preferences)
            m_preferences->setBool(QString::fromLatin1(automaticKey), automatic);
    } catch (const std::exception &error) {
        qCWarning(lcSync) << "The automatic sync setting could not be saved:" << error.what();
    }
    m_automatic = automatic;
    if (!automatic) {
        m_settle.stop();
        m_retry.stop();
    }
    Q_EMIT settingsChanged();
    if (automatic)
        requestRound();
}

void SyncController::stopSyncing()
{
    ++m_generation;
    m_replicator.reset();
    m_settle.stop();
    m_retry.stop();
    for (const char *key : {serverKey, databaseKey, userKey}) {
        try {
            if (m_preferences)
                m_preferences->remove(QString::fromLatin1(key));
        } catch (const std::exception &error) {
            qCWarning(lcSync) << "A sync setting could not be removed:" << error.what();
        }
    }
    m_endpoint = CouchEndpoint{};
    m_problem.reset();
    m_failure.clear();
    m_lastSync.reset();
    m_passwordNotKept = false;
    if (m_secrets) {
        [](std::shared_ptr<SecretStore> secrets) -> QCoro::Task<> {
            try {
                auto removing = secrets->remove(QString::fromLatin1(passwordKey));
                co_await removing;
            } catch (const std::exception &error) {
                qCWarning(lcSync) << "The sync password could not be forgotten:" << error.what();
            }
        }(m_secrets);
    }
    setBusy(false);
    Q_EMIT settingsChanged();
    Q_EMIT statusChanged();
}

void SyncController::remake()
{
    ++m_generation;
    m_replicator.reset();
    if (!isConfigured() || !m_database)
        return;
    m_replicator = std::make_unique<Replicator>(m_database, &m_network, m_endpoint, m_attachments);
    m_replicator->setSharedTexts(m_options.sharedTexts);
    connect(m_replicator.get(), &Replicator::progressed, this, [this] {
        const Replicator::Progress &progress = m_replicator->progress();
        const QLocale locale;
        if (progress.received > 0) {
            m_progress = QCoreApplication::translate("Sync", "Syncing… %1 changes received.")
                             .arg(locale.toString(progress.received));
        } else if (progress.toSend > 0) {
            m_progress = QCoreApplication::translate("Sync", "Syncing… %1 of %2 sent.")
                             .arg(locale.toString(progress.sent), locale.toString(progress.toSend));
        }
        Q_EMIT statusChanged();
    });
}

void SyncController::onStoreChanged(const StoreChanges &)
{
    // Sync's own writes come while a round runs: the round looks for what is
    // left to send once it is over.
    if (m_busy || !m_automatic || !m_replicator)
        return;
    m_settle.start();
}

void SyncController::requestRound()
{
    if (!m_replicator || !hasPassword())
        return;
    if (m_busy) {
        m_again = true;
        return;
    }
    runRound();
}

void SyncController::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (!busy)
        m_progress.clear();
    Q_EMIT statusChanged();
}

QCoro::Task<> SyncController::runRound()
{
    QPointer<SyncController> self(this);
    const quint64 generation = m_generation;
    m_again = false;
    m_retry.stop();
    setBusy(true);
    bool ok = false;
    try {
        auto syncing = m_replicator->syncOnce();
        co_await syncing;
        if (!self)
            co_return;
        ok = true;
        m_problem.reset();
        m_failure.clear();
        m_lastSync = QDateTime::currentDateTimeUtc();
        m_retryMs = m_options.retryMs;
    } catch (const SyncError &error) {
        if (!self)
            co_return;
        qCInfo(lcSync) << "Sync stopped:" << error.what();
        m_problem = error.problem();
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        qCWarning(lcSync) << "Sync stopped:" << error.what();
        m_problem.reset();
        m_failure = QCoreApplication::translate("Sync", "Sync stopped: the notes could not be written.");
    }
    if (generation != m_generation) {
        setBusy(false);
        co_return;
    }
    if (m_database) {
        try {
            auto counting = m_database->read<qint64>([](sqlite::Connection &db) {
                return sync_ledger::isInstalled(db) ? sync_ledger::pendingCount(db) : 0;
            });
            const qint64 pending = co_await counting;
            if (!self)
                co_return;
            m_pending = pending;
        } catch (const std::exception &) {
            if (!self)
                co_return;
        }
    }
    setBusy(false);
    Q_EMIT roundFinished();
    for (PendingAnswer &waiting : std::exchange(m_roundDone, {}))
        waiting.give(true);
    if (generation != m_generation)
        co_return;
    // Changes made here during the round go out now (sync's own writes come
    // as changes too, so the store's signal alone cannot tell). A round that
    // sent nothing and still leaves changes waiting is not repeated at once.
    const bool sentSome = m_replicator->progress().sent > 0;
    if (m_again || (ok && m_automatic && m_pending > 0 && (sentSome || !m_repeated))) {
        m_repeated = !m_again && !sentSome;
        requestRound();
        co_return;
    }
    m_repeated = false;
    if (!m_automatic)
        co_return;
    if (!ok) {
        scheduleRetry();
        co_return;
    }
    if (m_watchGeneration != generation)
        watchServer(generation);
}

void SyncController::scheduleRetry()
{
    m_retry.start(m_retryMs);
    m_retryMs = std::min(m_retryMs * 2, kLongestRetryMs);
}

QCoro::Task<> SyncController::watchServer(quint64 generation)
{
    QPointer<SyncController> self(this);
    m_watchGeneration = generation;
    auto stillWatching = [&self, generation] {
        return self && generation == self->m_generation && self->m_automatic && self->m_replicator;
    };
    while (stillWatching()) {
        bool changed = false;
        try {
            auto waiting = m_replicator->waitForServer(m_options.watchMs);
            changed = co_await waiting;
        } catch (const std::exception &error) {
            if (!self)
                co_return;
            qCInfo(lcSync) << "Waiting for the server's changes failed:" << error.what();
            if (m_watchGeneration == generation)
                m_watchGeneration = 0;
            if (generation == m_generation && m_automatic && !m_busy)
                scheduleRetry();
            co_return;
        }
        if (!stillWatching())
            break;
        if (changed)
            requestRound();
        // A running round takes the changes in; the wait goes on after it.
        if (m_busy) {
            PendingAnswer done;
            m_roundDone.push_back(done);
            auto finishing = done.wait();
            if (!(co_await finishing).toBool())
                co_return;
        }
    }
    if (self && m_watchGeneration == generation)
        m_watchGeneration = 0;
}

} // namespace quillery
