// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/fake_directories.h"

#include <QDir>

namespace quillery::test {

// Answers each folder request with a fixed subfolder of the root, creating it on the way, so
// callers can write there at once. The failing flag is read on every call and checked before
// anything is created, so a test can switch it at any time and a refused request leaves the disk
// untouched.
FakeDirectories::FakeDirectories(QString root)
    : m_root(std::move(root))
{
}

QString FakeDirectories::documentsDirectory()
{
    if (failing)
        throw DirectoryError(
            "No documents folder on this test platform.", QDir(m_root).filePath(QStringLiteral("documents")));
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

QString FakeDirectories::cacheDirectory()
{
    if (failing)
        throw DirectoryError("No cache folder on this test platform.");
    const QString path = QDir(m_root).filePath(QStringLiteral("cache"));
    QDir().mkpath(path);
    return path;
}

} // namespace quillery::test
