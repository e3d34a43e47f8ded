// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/updates/update_checker.h"

#include "platform/pending_answer.h"
#include "platform/build_settings.h"
#include "platform/package_info.h"
#include "platform/platform_services.h"

#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace quillery {

// Fetches the platform's feed and compares its build number with the running one. check() does the
// work: it reads the package information if that is still unknown, sends one request, waits for
// the reply to finish or be destroyed, and turns the answer into an Outcome. checkForUpdates()
// reduces that to an optional update, which the periodic timer's tick() passes to the callback.
// Coroutines that wait test a QPointer before they use the object again.
Q_LOGGING_CATEGORY(lcUpdates, "quillery.updates")

UpdateChecker::UpdateChecker(std::shared_ptr<PackageInfo> package, Options options, QObject *parent)
    : QObject(parent)
    , m_package(std::move(package))
    , m_options(std::move(options))
    , m_network(new QNetworkAccessManager(this))
{
    if (m_options.baseUrl.isEmpty())
        m_options.baseUrl = updateServerBaseUrl();
    // Never from https to http; the feed carries the download address.
    m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

UpdateChecker::~UpdateChecker() = default;

QString UpdateChecker::feedPath()
{
#if defined(Q_OS_MACOS)
    return QStringLiteral("/api/updates/macos/latest.json");
#elif defined(Q_OS_WIN)
    return QStringLiteral("/api/updates/windows/latest.json");
#else
    return QStringLiteral("/api/updates/linux/latest.json");
#endif
}

QUrl UpdateChecker::feedUrl() const
{
    QUrl url = m_options.baseUrl;
    // Replaces the whole path, so a base address that ends in "/beta" loses that part.
    url.setPath(feedPath());
    return url;
}

QCoro::Task<> UpdateChecker::initialize()
{
    const PackageInfo &info = required(m_package);
    m_currentVersion = info.version();
    m_currentBuildNumber = info.buildNumber();
    co_return;
}

QCoro::Task<std::optional<UpdateInfo>> UpdateChecker::checkForUpdates()
{
    auto checking = check();
    const Result result = co_await checking;
    co_return result.update;
}

QCoro::Task<UpdateChecker::Result> UpdateChecker::check()
{
    QPointer<UpdateChecker> self(this);
    if (!m_currentVersion || !m_currentBuildNumber) {
        auto initializing = initialize();
        co_await initializing;
    }
    const std::optional<qint64> running = m_currentBuildNumber;

    QNetworkRequest request(feedUrl());
    request.setRawHeader("Accept", "application/json");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    QNetworkReply *reply = m_network->get(request);
    QPointer<QNetworkReply> guard(reply);
    // One limit for the whole request, answer included.
    QTimer::singleShot(m_options.timeLimit, reply, [reply] { reply->abort(); });
    // The reply's end, or its deletion with the checker (or the end of the
    // application), ends the wait: a wait on its finish alone would never
    // resume after those.
    PendingAnswer answered;
    connect(reply, &QNetworkReply::finished, reply, [answered]() mutable { answered.give(true); });
    connect(reply, &QObject::destroyed, [answered]() mutable { answered.give(false); });
    auto waiting = answered.wait();
    co_await waiting;
    if (!self || !guard)
        co_return Result{};
    reply->deleteLater();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError || status != 0)
        qCDebug(lcUpdates).noquote() << "Update check response:" << status;
    if (status != 200)
        co_return Result{};
    const std::optional<UpdateInfo> info
        = UpdateInfo::fromFeed(reply->readAll(), reply->header(QNetworkRequest::ContentTypeHeader).toString());
    if (!info || !running)
        co_return Result{};
    if (*running < info->buildNumber)
        co_return Result{Outcome::UpdateAvailable, *info};
    co_return Result{Outcome::UpToDate, std::nullopt};
}

void UpdateChecker::startPeriodicChecks(std::function<void(const UpdateInfo &)> onUpdate)
{
    // Ensures that there is at most one timer, however often this is called.
    stopPeriodicChecks();
    m_onUpdate = std::move(onUpdate);
    m_timer = new QTimer(this);
    m_timer->setInterval(m_options.period);
    connect(m_timer, &QTimer::timeout, this, [this] { tick(); });
    m_timer->start();
}

void UpdateChecker::stopPeriodicChecks()
{
    if (!m_timer)
        return;
    m_timer->stop();
    // Deleted later, because the stop may come from a slot of this very timer.
    m_timer->deleteLater();
    // periodicChecksRunning() reads this pointer, so it must be null once stopped.
    m_timer = nullptr;
}

QCoro::Task<> UpdateChecker::tick()
{
    QPointer<UpdateChecker> self(this);
    std::optional<UpdateInfo> update;
    try {
        auto checking = checkForUpdates();
        update = co_await checking;
    } catch (const std::exception &) {
        // The timer discards the task, so nobody could receive the exception. The next timeout
        // tries again.
        co_return;
    }
    // self comes first: m_onUpdate belongs to the checker and is gone with it.
    if (self && update && m_onUpdate)
        m_onUpdate(*update);
}

} // namespace quillery
