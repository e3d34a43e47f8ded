// SPDX-License-Identifier: GPL-3.0-or-later
#include "runner/services/qt_directories.h"

#include <QDir>
#include <QStandardPaths>

namespace quillery::host {

namespace {

QString existing(const QString &path, const char *what)
{
    if (path.isEmpty())
        throw DirectoryError(std::string("The system names no ") + what + " folder.");
    if (!QDir().mkpath(path))
        throw DirectoryError(std::string("Could not create the ") + what + " folder " + path.toStdString(), path);
    return QDir(path).absolutePath();
}

} // namespace

QString QtDirectories::documentsDirectory()
{
    return existing(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), "documents");
}

QString QtDirectories::temporaryDirectory()
{
    return existing(QStandardPaths::writableLocation(QStandardPaths::TempLocation), "temporary");
}

QString QtDirectories::cacheDirectory()
{
    return existing(QStandardPaths::writableLocation(QStandardPaths::CacheLocation), "cache");
}

} // namespace quillery::host
