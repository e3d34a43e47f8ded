// SPDX-License-Identifier: GPL-3.0-or-later
#include "chrome/app_services.h"

#include "chrome/engine_objects.h"
#include "platform/url_opener.h"

namespace quillery {

AppServices::AppServices(PlatformServices platform, QObject *parent)
    : QObject(parent)
    , m_platform(std::move(platform))
    , m_window(m_platform.window)
{
}

bool AppServices::openLink(const QString &address) const
{
    const QUrl link(address, QUrl::TolerantMode);
    if (!UrlOpener::isOpenable(link) || !m_platform.urls)
        return false;
    return m_platform.urls->openUrl(link);
}

AppServices *AppServices::create(QQmlEngine *engine, QJSEngine *)
{
    return singletonFromEngine<AppServices>(engine);
}

} // namespace quillery
