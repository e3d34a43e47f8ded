// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/test_support.h"

#include "data/local/app_database.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

namespace quillery::test {

IsolatedHome::IsolatedHome()
    : m_previousData(qgetenv("XDG_DATA_HOME"))
    , m_previousConfig(qgetenv("XDG_CONFIG_HOME"))
    , m_previousCache(qgetenv("XDG_CACHE_HOME"))
{
    qputenv("XDG_DATA_HOME", dataHome().toUtf8());
    qputenv("XDG_CONFIG_HOME", configHome().toUtf8());
    qputenv("XDG_CACHE_HOME", QDir(m_dir.path()).filePath(QStringLiteral("cache")).toUtf8());
}

IsolatedHome::~IsolatedHome()
{
    qputenv("XDG_DATA_HOME", m_previousData);
    qputenv("XDG_CONFIG_HOME", m_previousConfig);
    qputenv("XDG_CACHE_HOME", m_previousCache);
}

QString IsolatedHome::dataHome() const
{
    return QDir(m_dir.path()).filePath(QStringLiteral("data"));
}

QString IsolatedHome::configHome() const
{
    return QDir(m_dir.path()).filePath(QStringLiteral("config"));
}

bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

std::unique_ptr<AppDatabase> openStoreIn(const QString &folder)
{
    const QString file = QDir(folder).filePath(QStringLiteral("quillery.sqlite"));
    return std::make_unique<AppDatabase>(AppDatabase::connectionTo([file] { return file; }));
}

namespace {

qint64 statusKb(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

bool underAddressSanitizer()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

} // namespace

MemoryPeak::MemoryPeak()
{
    if (underAddressSanitizer())
        return;
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        return;
    clear.close();
    m_startKb = statusKb("VmRSS:");
}

qint64 MemoryPeak::growthKb() const
{
    return statusKb("VmHWM:") - m_startKb;
}

PrivateBus::PrivateBus()
    : m_daemon(std::make_unique<QProcess>())
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        return;
    m_daemon->start(
        daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    if (m_daemon->waitForStarted() && waitUntil([this] { return m_daemon->canReadLine(); }, 10000))
        m_address = QString::fromUtf8(m_daemon->readLine()).trimmed();
}

PrivateBus::~PrivateBus()
{
    m_daemon->kill();
    m_daemon->waitForFinished();
}

} // namespace quillery::test
