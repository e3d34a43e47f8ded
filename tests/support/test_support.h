// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

#include <QEventLoop>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace quillery {
class AppDatabase;
}

namespace quillery::test {

// A fresh XDG home for one test: data, config and cache folders all live in
// a temporary folder that disappears with this object.
class IsolatedHome {
public:
    IsolatedHome();
    ~IsolatedHome();

    QString path() const { return m_dir.path(); }
    QString dataHome() const;
    QString configHome() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_previousData;
    QByteArray m_previousConfig;
    QByteArray m_previousCache;
};

// Runs the event loop until the task is done and hands back its result (or
// rethrows its failure).
template <class T>
T await(QCoro::Task<T> &&task)
{
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
    std::exception_ptr failure;
    bool done = false;
    auto runner = [&]() -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(task);
                result = true;
            } else {
                result = co_await std::move(task);
            }
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
    };
    auto running = runner();
    QEventLoop loop;
    while (!done)
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    if (failure)
        std::rethrow_exception(failure);
    if constexpr (!std::is_void_v<T>)
        return std::move(*result);
}

// A note store over "quillery.sqlite" in the given folder, opened lazily as
// the application's is.
std::unique_ptr<AppDatabase> openStoreIn(const QString &folder);

// Spins the event loop until the condition holds or the time is up.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 5000);

// A D-Bus session bus of the test's own (dbus-daemon), gone with the object.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;

    // Empty when the bus could not be started.
    const QString &address() const { return m_address; }

private:
    std::unique_ptr<QProcess> m_daemon;
    QString m_address;
};

// How far this process's memory rises above where it stood when made, at its
// peak, as the kernel counts it. Not measurable where the kernel cannot reset
// the peak, or under AddressSanitizer, whose shadow memory and quarantine of
// freed blocks are no figure of the program's.
class MemoryPeak {
public:
    MemoryPeak();
    bool measurable() const { return m_startKb >= 0; }
    qint64 growthKb() const;

private:
    qint64 m_startKb = -1;
};

} // namespace quillery::test
