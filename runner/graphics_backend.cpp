// SPDX-License-Identifier: GPL-3.0-or-later
#include "runner/graphics_backend.h"

#include <QDir>
#include <QFileInfo>
#include <QQuickWindow>
#include <QSGRendererInterface>

namespace quillery::host {

namespace {

bool isSet(const QProcessEnvironment &environment, const QString &name)
{
    const QString value = environment.value(name).trimmed();
    return !value.isEmpty() && value != QLatin1String("0")
        && value.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
}

bool hasGraphicsDevice(const QString &deviceRoot)
{
    const QDir root(deviceRoot);
    const QStringList renderNodes = QDir(root.filePath(QStringLiteral("dri")))
                                        .entryList({QStringLiteral("renderD*")}, QDir::System | QDir::Files);
    if (!renderNodes.isEmpty())
        return true;
    return QFileInfo::exists(root.filePath(QStringLiteral("nvidiactl")));
}

} // namespace

SceneRenderer chooseSceneRenderer(const QProcessEnvironment &environment, const QString &deviceRoot)
{
#ifdef Q_OS_LINUX
    if (!environment.value(QStringLiteral("QT_QUICK_BACKEND")).isEmpty()
        || !environment.value(QStringLiteral("QSG_RHI_BACKEND")).isEmpty())
        return SceneRenderer::Default;
    if (isSet(environment, QStringLiteral("LIBGL_ALWAYS_SOFTWARE")))
        return SceneRenderer::Software;
    return hasGraphicsDevice(deviceRoot) ? SceneRenderer::Default : SceneRenderer::Software;
#else
    Q_UNUSED(environment)
    Q_UNUSED(deviceRoot)
    return SceneRenderer::Default;
#endif
}

void chooseSceneRendererForThisMachine()
{
    if (chooseSceneRenderer(QProcessEnvironment::systemEnvironment(), QStringLiteral("/dev"))
        == SceneRenderer::Software)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

} // namespace quillery::host
