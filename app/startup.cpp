// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include "features/notes/views/note_formatting.h"
#include "features/settings/settings_page_state.h"

#include "app/app_session.h"
#include "app/translations.h"
#include "app/window_settings.h"
#include "chrome/app_services.h"
#include "data/local/app_database.h"
#include "features/backup/import_staging.h"
#include "features/notes/model/attachment_storage.h"
#include "features/notes/link_preview/link_preview_service.h"
#include "features/onboarding/onboarding_controller.h"
#include "features/onboarding/starter_content.h"
#include "features/sync/sync_controller.h"
#include "features/updates/update_controller.h"
#include "platform/app_log.h"
#include "platform/directories.h"
#include "platform/preferences.h"
#include "platform/startup_trace.h"
#include "platform/window_manager.h"
#include "theme/theme_controller.h"
#include "theme/toolkit_theme.h"

#include <QGuiApplication>
#include <QDir>
#include <QTimer>
#include <QImageReader>

#include <stdexcept>

namespace quillery {

AppObjects::AppObjects() = default;
AppObjects::~AppObjects() = default;

namespace {

constexpr int kPictureDecodeLimitMb = 256;

void initializeToolkit()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        throw std::logic_error("Quillery needs a QGuiApplication before it starts.");
    installTranslations();
    // Set here rather than left to the toolkit's own guess, which comes with
    // an event after the first frame: the window is laid out once, mirrored
    // or not.
    //: "RTL" in a language written from right to left, "LTR" in any other.
    const bool rightToLeft
        = QCoreApplication::translate("QGuiApplication", "QT_LAYOUT_DIRECTION") == QLatin1String("RTL");
    QGuiApplication::setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    // A picture whose decoded pixels would pass this is refused (the photo
    // shows its failure frame): a small file can declare 30000 x 30000
    // pixels. Photos decode at the size they are shown, so real ones stay far
    // below it; the full-window preview of a 48-megapixel photo still fits.
    QImageReader::setAllocationLimit(kPictureDecodeLimitMb);
}

QCoro::Task<> prepareWindow(WindowManager *windowManager)
{
    auto ready = windowManager->waitUntilReadyToShow(startupWindowOptions());
    co_await ready;
    auto shown = windowManager->show();
    co_await shown;
    auto focused = windowManager->focus();
    co_await focused;
}

} // namespace

QCoro::Task<> appMain(RootHost &host, PlatformServices platform, AppObjects &objects)
{
    traceStartup("entry point");
    initializeToolkit();

    auto &windowManager = required(platform.window);
    auto initialized = windowManager.ensureInitialized();
    co_await initialized;

    Preferences &preferences = required(platform.preferences);
    // Chosen in the settings: closing the window leaves the program running.
    if (preferences.getBool(QString::fromLatin1(SettingsPageState::keepRunningKey)).value_or(false))
        QGuiApplication::setQuitOnLastWindowClosed(false);
    objects.services = std::make_unique<AppServices>(platform);
    ToastModel *toasts = objects.services->toasts();

    objects.database = std::make_unique<AppDatabase>(AppDatabase::connectionIn(platform.directories));
    // The check reads the whole file; it waits for the first frame (or the
    // first write) rather than taking the processor from the first screen.
    objects.database->holdIntegrityCheck();

    traceStartup("store made");
    // Before the first screen, so that it already has the stored mode and
    // font (the toolkit theme registers the font in use).
    objects.theme = std::make_unique<ThemeController>(preferences, platform.appearance.get(), toasts);
    objects.toolkitTheme = std::make_unique<ToolkitTheme>(objects.theme.get());
    traceStartup("appearance applied");

    objects.onboarding = std::make_unique<OnboardingController>(preferences, toasts);
    traceStartup("appearance and tour read");

    objects.updates = std::make_unique<UpdateController>(preferences, platform.package);
    try {
        auto initializing = objects.updates->initialize();
        co_await initializing;
    } catch (const std::exception &error) {
        // The checks read the package information again; start-up goes on without it.
        qCWarning(lcApp) << "The package information could not be read:" << error.what();
    }

    // Before the first screen, so that the first bubbles find it.
    objects.linkPreviews = LinkPreviewService::over(platform);
    objects.formatting = std::make_unique<NoteFormatting>(&preferences);

    objects.windowPreparation.emplace(prepareWindow(&windowManager));

    SyncController::Options syncOptions;
    syncOptions.sharedTexts = {welcomeNoteText()};
    try {
        objects.sync = std::make_unique<SyncController>(objects.database.get(), platform.preferences, platform.secrets,
            AttachmentStorage::in(required(platform.directories)), syncOptions);
    } catch (const std::exception &error) {
        qCWarning(lcApp) << "Sync is not available in this run:" << error.what();
    }

    objects.session = std::make_unique<AppSession>(objects.database.get(), objects.theme.get(),
        objects.onboarding.get(), objects.updates.get(), objects.sync.get());
    QObject::connect(objects.session.get(), &AppSession::firstFrameShown, objects.database.get(),
        &AppDatabase::releaseIntegrityCheck);
    // Sync starts once the first screen is drawn: its password read, its
    // network and its first round never hold the window back.
    if (objects.sync) {
        QObject::connect(objects.session.get(), &AppSession::firstFrameShown, objects.sync.get(),
            [&objects] { objects.syncStart.emplace(objects.sync->start()); });
    }
    // The search index is built (or brought up to date) a moment after the
    // first screen is drawn, so its work comes after the first screen's reads
    // and pictures; searches until then scan.
    try {
        objects.database->setSearchIndexPath(
            QDir(required(platform.directories).cacheDirectory()).filePath(QStringLiteral("search-index.sqlite")));
        QObject::connect(objects.session.get(), &AppSession::firstFrameShown, objects.database.get(),
            [database = objects.database.get()] {
                QTimer::singleShot(std::chrono::seconds(1), database, &AppDatabase::buildSearchIndex);
            });
    } catch (const std::exception &error) {
        qCWarning(lcApp) << "Searches scan the notes; the index has no folder:" << error.what();
    }
    traceStartup("root about to be made");
    host.installRoot(objects);
    traceStartup("root made");

    try {
        const QString attachments = AttachmentStorage::in(required(platform.directories)).rootFolder();
        objects.importRecovery.emplace(finishInterruptedImports(objects.database.get(), attachments));
    } catch (const std::exception &error) {
        qCWarning(lcApp) << "Interrupted imports could not be looked for:" << error.what();
    }
}

} // namespace quillery
