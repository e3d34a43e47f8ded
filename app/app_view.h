// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/startup.h"
#include "platform/app_export.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>

#include <memory>
#include <optional>

class QQmlEngine;
class QQuickWindow;

namespace quillery {

// The embedding of App in a host window: it owns the QML engine, runs App's
// entry point over the platform services the host made (on the next turn of
// the event loop) and shows the root in the window.
class APP_EXPORT AppView : public QObject, public RootHost {
    Q_OBJECT

public:
    explicit AppView(QObject *parent = nullptr);
    ~AppView() override;

    // Makes this view the content of the window.
    void attachTo(QQuickWindow *window);

    // Runs App's entry point over the host's services, once.
    void start(PlatformServices platform);

    QQmlEngine *engine() const { return m_engine.get(); }
    QQuickItem *rootItem() const { return m_rootItem; }
    bool isStarted() const { return m_started; }
    // What App's entry point made for this window; empty until started().
    const AppObjects &objects() const { return m_objects; }

    void installRoot(AppObjects &objects) override;

Q_SIGNALS:
    void started();
    void startFailed(const QString &message);
    // The first screen (loaded notes page, slides or store problem) is set to
    // be drawn; the window's next frame shows it.
    void firstScreenReady();

private:
    QCoro::Task<> run(PlatformServices platform);
    void placeRootItem();

    std::unique_ptr<QQmlEngine> m_engine;
    QPointer<QQuickWindow> m_window;
    QPointer<QQuickItem> m_rootItem;
    AppObjects m_objects;
    std::optional<QCoro::Task<>> m_main;
    bool m_startRequested = false;
    bool m_started = false;
};

} // namespace quillery
