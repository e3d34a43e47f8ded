// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/fakes.h"

#include "platform/service_registry.h"

#include <QDir>

#include <QTimer>

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotimer.h>

namespace quillery::test {

FakeDirectories::FakeDirectories(QString root)
    : m_root(std::move(root))
{
}

QString FakeDirectories::documentsDirectory()
{
    if (failing)
        throw DirectoryError("No documents folder on this test platform.");
    const QString path = QDir(m_root).filePath(QStringLiteral("documents"));
    QDir().mkpath(path);
    return path;
}

QString FakeDirectories::temporaryDirectory()
{
    if (failing)
        throw DirectoryError("No temporary folder on this test platform.");
    const QString path = QDir(m_root).filePath(QStringLiteral("tmp"));
    QDir().mkpath(path);
    return path;
}

QCoro::Task<> Gate::passed()
{
    // An open gate lets the caller through without suspending. A closed one suspends it until
    // open() emits the signal, so a gate must be opened again for the waiter to finish.
    if (!m_open)
        co_await qCoro(this, &Gate::opened);
}

RecordingWindowManager::RecordingWindowManager(std::shared_ptr<QStringList> log)
    : m_log(std::move(log))
{
}

QCoro::Task<> RecordingWindowManager::ensureInitialized()
{
    m_log->append(QStringLiteral("window: ensureInitialized"));
    co_return;
}

QCoro::Task<> RecordingWindowManager::waitUntilReadyToShow(WindowOptions options)
{
    m_log->append(QStringLiteral("window: waitUntilReadyToShow"));
    appliedOptions = options;
    // A native window is never ready at once: answer on a later turn.
    QTimer turn;
    // The timer lives in the coroutine's frame, so it survives the suspension; a zero timeout
    // fires once control is back in the event loop, which puts "ready" in the log only after the
    // caller has moved on.
    turn.setSingleShot(true);
    turn.start(0);
    co_await turn;
    m_log->append(QStringLiteral("window: ready"));
}

QCoro::Task<> RecordingWindowManager::show()
{
    m_log->append(QStringLiteral("window: show requested"));
    // With the gate held, the log stops at "show requested"; "shown" follows only after
    // releaseShow, which lets a test look at the time between.
    auto passing = m_showGate.passed();
    co_await passing;
    m_log->append(QStringLiteral("window: shown"));
}

QCoro::Task<> RecordingWindowManager::focus()
{
    m_log->append(QStringLiteral("window: focus"));
    co_return;
}

void RecordingWindowManager::startDragging()
{
    m_log->append(QStringLiteral("window: startDragging"));
}

void RecordingWindowManager::close()
{
    m_log->append(QStringLiteral("window: close"));
}

void RecordingWindowManager::minimize()
{
    m_log->append(QStringLiteral("window: minimize"));
}

void RecordingWindowManager::toggleZoom()
{
    m_log->append(QStringLiteral("window: zoom"));
}

std::shared_ptr<CountingHaptics> provideNotesServices(const QString &folder)
{
    auto &registry = ServiceRegistry::instance();
    // Clearing has to come first, or it would drop the services provided below.
    registry.clear();
    registry.provide<Directories>(std::make_shared<FakeDirectories>(folder));
    auto haptics = std::make_shared<CountingHaptics>();
    registry.provide<Haptics>(haptics);
    return haptics;
}

std::optional<bool> MemoryPreferences::getBool(const QString &key) const
{
    const QVariant value = values.value(key);
    // The stored type must match exactly, with no conversion: a 1 written by setInt reads as
    // nullopt here. A missing key gives an invalid QVariant and so nullopt too.
    return value.typeId() == QMetaType::Bool ? std::optional<bool>(value.toBool()) : std::nullopt;
}

std::optional<QString> MemoryPreferences::getString(const QString &key) const
{
    const QVariant value = values.value(key);
    return value.typeId() == QMetaType::QString ? std::optional<QString>(value.toString()) : std::nullopt;
}

std::optional<qint64> MemoryPreferences::getInt(const QString &key) const
{
    const QVariant value = values.value(key);
    // Only a 64-bit value matches, as setInt stores it; a plain int put straight into the table
    // reads as nullopt.
    return value.typeId() == QMetaType::LongLong ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
}

std::optional<QStringList> MemoryPreferences::getStringList(const QString &key) const
{
    const QVariant value = values.value(key);
    return value.typeId() == QMetaType::QStringList ? std::optional<QStringList>(value.toStringList()) : std::nullopt;
}

void MemoryPreferences::write(const QString &key, const QVariant &value)
{
    // Thrown before either container is touched, so a refused write leaves both the old value and
    // the log as they were.
    if (failing)
        throw PreferencesError("The preferences could not be written.");
    values.insert(key, value);
    // Both arguments are filled in one pass, so a "%2" inside a key stays literal. Setting "dark"
    // to true logs "set dark=true".
    writes.append(QStringLiteral("set %1=%2").arg(key, value.toString()));
}

void MemoryPreferences::remove(const QString &key)
{
    if (failing)
        throw PreferencesError("The preferences could not be written.");
    values.remove(key);
    // Logged even when the key was not there.
    writes.append(QStringLiteral("remove %1").arg(key));
}

} // namespace quillery::test
