// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chrome/app_services.h"
#include "data/local/app_database.h"
#include "features/notes/model/attachment_storage.h"
#include "platform/platform_services.h"
#include "tests/support/fake_directories.h"
#include "tests/support/memory_preferences.h"

#include <QMetaObject>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace quillery::test {

// What a test of App's screens and flows works over, made anew for each
// case so that nothing carries over between them: a temporary home with a
// real store file ("quillery.sqlite", opened by its first statement), the
// platform services this machine gives (documents below the home, settings
// in memory) and the toasts and navigator of the screens. A test adds the
// fakes it needs to platform() before it first asks for services().
class AppFixture {
    // First, so that the folder is there before the services over it.
    QTemporaryDir m_home;

public:
    AppFixture();
    ~AppFixture();
    AppFixture(const AppFixture &) = delete;
    AppFixture &operator=(const AppFixture &) = delete;

    QString home() const { return m_home.path(); }
    QString path(const QString &name) const { return m_home.filePath(name); }
    QString storeFile() const { return path(QStringLiteral("quillery.sqlite")); }

    AppDatabase &store() { return *m_store; }
    // Closes the store (its worker ends) and opens the file again.
    void reopenStore();
    void closeStore() { m_store.reset(); }

    PlatformServices &platform() { return m_platform; }
    AppServices &services();
    // Where the notes flows store attachments: "attachments" below the documents folder.
    AttachmentStorage attachments() const { return AttachmentStorage::in(*directories); }

    // Every toast shown since the services were made, oldest first.
    const QStringList &toastTexts() const { return m_toastTexts; }

    std::shared_ptr<FakeDirectories> directories;
    std::shared_ptr<MemoryPreferences> preferences;

private:
    PlatformServices m_platform;
    std::unique_ptr<AppDatabase> m_store;
    std::unique_ptr<AppServices> m_services;
    QStringList m_toastTexts;
};

} // namespace quillery::test
