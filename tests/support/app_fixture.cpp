// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/app_fixture.h"

#include "tests/support/test_support.h"

namespace quillery::test {

AppFixture::AppFixture()
    : directories(std::make_shared<FakeDirectories>(m_home.path()))
    , preferences(std::make_shared<MemoryPreferences>())
{
    m_platform.directories = directories;
    m_platform.preferences = preferences;
    m_store = openStoreIn(m_home.path());
}

AppFixture::~AppFixture()
{
    // Screens and flows are gone by now; the store's worker ends before the folder does.
    m_store.reset();
    m_services.reset();
}

void AppFixture::reopenStore()
{
    m_store.reset();
    m_store = openStoreIn(m_home.path());
}

AppServices &AppFixture::services()
{
    if (!m_services) {
        m_services = std::make_unique<AppServices>(m_platform);
        ToastModel *toasts = m_services->toasts();
        QObject::connect(toasts, &QAbstractItemModel::rowsInserted, toasts,
            [this, toasts](const QModelIndex &, int first, int last) {
                for (int row = first; row <= last; ++row)
                    m_toastTexts.append(toasts->index(row).data(ToastModel::MessageRole).toString());
            });
    }
    return *m_services;
}

} // namespace quillery::test
