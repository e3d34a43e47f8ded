// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/root_host.h"
#include "platform/app_export.h"
#include "platform/platform_services.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace quillery {

class AppDatabase;
class AppServices;
class AppSession;
class LinkPreviewService;
class NoteFormatting;
class OnboardingController;
class ThemeController;
class ToolkitTheme;
class SyncController;
class UpdateController;

// The objects start-up creates once. They live as long as the process; the
// embedding keeps this for the window's lifetime, which is the process's.
struct APP_EXPORT AppObjects {
    AppObjects();
    ~AppObjects();
    AppObjects(const AppObjects &) = delete;
    AppObjects &operator=(const AppObjects &) = delete;

    std::unique_ptr<AppServices> services;
    std::unique_ptr<AppDatabase> database;
    std::unique_ptr<ThemeController> theme;
    std::unique_ptr<ToolkitTheme> toolkitTheme;
    std::unique_ptr<OnboardingController> onboarding;
    std::unique_ptr<UpdateController> updates;
    std::unique_ptr<LinkPreviewService> linkPreviews;
    std::unique_ptr<NoteFormatting> formatting;
    std::unique_ptr<SyncController> sync;
    std::unique_ptr<AppSession> session;
    // Showing the window runs beside the root's first frames; kept so it finishes.
    std::optional<QCoro::Task<>> windowPreparation;
    // What imports cut short by a kill or a quit left in the attachments folder.
    std::optional<QCoro::Task<>> importRecovery;
    // Reading the sync password and the first round, after the first screen.
    std::optional<QCoro::Task<>> syncStart;
};

// App's entry point over the platform services the host made: prepares the
// window, creates the shared objects and has the host install the root.
// Returns once the root is installed.
APP_EXPORT QCoro::Task<> appMain(RootHost &host, PlatformServices platform, AppObjects &objects);

} // namespace quillery
