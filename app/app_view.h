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

class ServiceRegistry;

// The embedding of App in a host window: it owns the QML engine, runs App's
// entry point on the first turn of the event loop (so the host can register
// its services first) and shows the root it is given in the window.
class APP_EXPORT AppView : public QObject, public RootHost {
    Q_OBJECT

public:
    explicit AppView(QObject *parent = nullptr);
    ~AppView() override;

    // Makes this view the content of the window.
    void attachTo(QQuickWindow *window);

    // The registry the host's plug-ins register with.
    ServiceRegistry &registry();

    QQmlEngine *engine() const { return m_engine.get(); }
    QQuickItem *rootItem() const { return m_rootItem; }
    bool isStarted() const { return m_started; }

    void installRoot(MyApp *root) override;

Q_SIGNALS:
    void started();
    void startFailed(const QString &message);
    // The first screen (loaded notes page, slides or store problem) is set to
    // be drawn; the window's next frame shows it.
    void firstScreenReady();

private:
    QCoro::Task<> run();
    void placeRootItem();

    std::unique_ptr<QQmlEngine> m_engine;
    QPointer<QQuickWindow> m_window;
    QPointer<QQuickItem> m_rootItem;
    AppObjects m_objects;
    std::optional<QCoro::Task<>> m_main;
    bool m_started = false;
};

} // namespace quillery
