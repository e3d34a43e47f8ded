// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/notes/model/attachment_storage.h"
#include "features/sync/couch_client.h"
#include "features/sync/sync_error.h"
#include "platform/app_export.h"
#include "platform/pending_answer.h"

#include <QDateTime>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

namespace quillery {

class AppDatabase;
class Preferences;
class Replicator;
class SecretStore;
struct StoreChanges;

// Sync as the Settings page shows it: where it goes, whether it runs by
// itself, and a status line. The address, database and user name are
// preferences; the password is kept in the desktop's password store and
// nowhere else (held in memory for this run only when there is no such
// store). While automatic sync is on, a change here goes out a moment after
// it is made and the server is watched for changes from other machines.
class APP_EXPORT SyncController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made once at start-up.")
    Q_PROPERTY(QString serverAddress READ serverAddress NOTIFY settingsChanged)
    Q_PROPERTY(QString databaseName READ databaseName NOTIFY settingsChanged)
    Q_PROPERTY(QString userName READ userName NOTIFY settingsChanged)
    Q_PROPERTY(bool configured READ isConfigured NOTIFY settingsChanged)
    Q_PROPERTY(bool hasPassword READ hasPassword NOTIFY settingsChanged)
    Q_PROPERTY(bool automatic READ isAutomatic WRITE setAutomatic NOTIFY settingsChanged)
    Q_PROPERTY(bool busy READ isBusy NOTIFY statusChanged)
    Q_PROPERTY(bool failed READ hasFailed NOTIFY statusChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusChanged)

public:
    static constexpr const char *serverKey = "sync.server";
    static constexpr const char *databaseKey = "sync.database";
    static constexpr const char *userKey = "sync.user";
    static constexpr const char *automaticKey = "sync.automatic";
    // The password's key in the desktop's password store.
    static constexpr const char *passwordKey = "sync-password";

    struct Options {
        // A change here goes out this long after the last one.
        int settleMs = 400;
        // How long one wait for the server's changes lasts.
        int watchMs = 25000;
        // The first wait after a failure; it doubles up to five minutes.
        int retryMs = 15000;
        // Texts of notes every first start writes alike.
        std::vector<QString> sharedTexts;
    };

    SyncController(AppDatabase *database, std::shared_ptr<Preferences> preferences,
        std::shared_ptr<SecretStore> secrets, AttachmentStorage attachments, Options options,
        QObject *parent = nullptr);
    ~SyncController() override;

    QString serverAddress() const { return m_endpoint.server.toString(); }
    QString databaseName() const { return m_endpoint.database; }
    QString userName() const { return m_endpoint.user; }
    bool isConfigured() const;
    bool hasPassword() const { return !m_endpoint.password.isEmpty() || m_endpoint.user.isEmpty(); }
    bool isAutomatic() const { return m_automatic; }
    bool isBusy() const { return m_busy; }
    bool hasFailed() const { return m_problem.has_value() || !m_failure.isEmpty(); }
    QString statusText() const;

    // Reads the password, then syncs once and, when automatic, keeps syncing.
    QCoro::Task<> start();

    // Keeps the settings (an empty password keeps the one kept before for
    // the same user) and syncs. Says why not when the address cannot be used.
    Q_INVOKABLE QString connectTo(
        const QString &address, const QString &database, const QString &user, const QString &password);
    Q_INVOKABLE void syncNow();
    void setAutomatic(bool automatic);
    // Stops, forgets the server and the password. What identifies each note
    // for sync stays in the notes file, so syncing again later makes no copies.
    Q_INVOKABLE void stopSyncing();

    // The last round's end, for tests and the status line.
    std::optional<QDateTime> lastSync() const { return m_lastSync; }

Q_SIGNALS:
    void settingsChanged();
    void statusChanged();
    // After every round, whatever its outcome.
    void roundFinished();

private:
    QCoro::Task<> runRound();
    QCoro::Task<> watchServer(quint64 generation);
    QCoro::Task<> keepPassword(QString user, QString password);
    void requestRound();
    void scheduleRetry();
    void remake();
    void onStoreChanged(const StoreChanges &changes);
    void setBusy(bool busy);

    QPointer<AppDatabase> m_database;
    std::shared_ptr<Preferences> m_preferences;
    std::shared_ptr<SecretStore> m_secrets;
    AttachmentStorage m_attachments;
    Options m_options;
    QNetworkAccessManager m_network;
    CouchEndpoint m_endpoint;
    bool m_automatic = true;
    std::unique_ptr<Replicator> m_replicator;
    // Bumped whenever the settings change or sync stops: a round or a wait
    // of an earlier generation stops at its next step.
    quint64 m_generation = 0;
    bool m_busy = false;
    bool m_again = false;
    // The running round repeats one that left changes waiting.
    bool m_repeated = false;
    // The generation whose wait for the server's changes runs; 0 for none.
    quint64 m_watchGeneration = 0;
    QList<PendingAnswer> m_roundDone;
    bool m_passwordNotKept = false;
    QTimer m_settle;
    QTimer m_retry;
    int m_retryMs = 0;
    std::optional<SyncProblem> m_problem;
    QString m_failure;
    std::optional<QDateTime> m_lastSync;
    qint64 m_pending = 0;
    QString m_progress;
};

} // namespace quillery
