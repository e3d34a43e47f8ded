// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/directories.h"
#include "platform/haptics.h"
#include "platform/preferences.h"
#include "platform/window_manager.h"

#include <QHash>
#include <QObject>
#include <QVariant>
#include <QStringList>

#include <memory>

namespace quillery::test {

// Documents and temporary folders under a folder of the test's choosing.
class FakeDirectories final : public Directories {
public:
    explicit FakeDirectories(QString root);

    QString documentsDirectory() override;
    QString temporaryDirectory() override;

    // Makes the next calls fail as a platform without the folder would.
    bool failing = false;

private:
    QString m_root;
};

// Counts the light taps asked for.
class CountingHaptics final : public Haptics {
public:
    void lightImpact() override { ++taps; }
    int taps = 0;
};

// A clean registry with the services a notes screen needs: documents under
// `folder` and a haptics counter, which is returned.
std::shared_ptr<CountingHaptics> provideNotesServices(const QString &folder);

// A preferences store in memory that logs every write ("set key=value",
// "remove key") and can be told to refuse writes, as a full disk would.
class MemoryPreferences final : public Preferences {
public:
    std::optional<bool> getBool(const QString &key) const override;
    std::optional<QString> getString(const QString &key) const override;
    std::optional<qint64> getInt(const QString &key) const override;
    std::optional<QStringList> getStringList(const QString &key) const override;
    bool containsKey(const QString &key) const override { return values.contains(key); }

    void setBool(const QString &key, bool value) override { write(key, value); }
    void setString(const QString &key, const QString &value) override { write(key, value); }
    void setInt(const QString &key, qint64 value) override { write(key, value); }
    void setStringList(const QString &key, const QStringList &value) override { write(key, value); }
    void remove(const QString &key) override;

    QHash<QString, QVariant> values;
    QStringList writes;
    bool failing = false;

private:
    void write(const QString &key, const QVariant &value);
};

// A gate a fake can wait at, so a test decides when an answer arrives.
class Gate : public QObject {
    Q_OBJECT
public:
    bool isOpen() const { return m_open; }
    void open()
    {
        m_open = true;
        Q_EMIT opened();
    }
    QCoro::Task<> passed();

Q_SIGNALS:
    void opened();

private:
    bool m_open = true;
    friend class RecordingWindowManager;
};

// Writes every call into a shared log; show can be held back by its gate.
class RecordingWindowManager final : public WindowManager {
public:
    explicit RecordingWindowManager(std::shared_ptr<QStringList> log);

    QCoro::Task<> ensureInitialized() override;
    QCoro::Task<> waitUntilReadyToShow(WindowOptions options) override;
    QCoro::Task<> show() override;
    QCoro::Task<> focus() override;
    void startDragging() override;
    void close() override;
    void minimize() override;
    void toggleZoom() override;

    void holdShow() { m_showGate.m_open = false; }
    void releaseShow() { m_showGate.open(); }

    WindowOptions appliedOptions;

private:
    std::shared_ptr<QStringList> m_log;
    Gate m_showGate;
};

} // namespace quillery::test
