# The shared library App: every subsystem but the host, with its QML screens.
# Defined from the top folder so that one QML module "Quillery" spans the
# feature folders (app/, data/local/, features/..., theme/).

add_library(App SHARED)
set_target_properties(App PROPERTIES OUTPUT_NAME App)
target_compile_definitions(App
  PRIVATE QUILLERY_APP_LIBRARY QUILLERY_UPDATE_BASE_URL="${QUILLERY_UPDATE_BASE_URL}"
  PUBLIC QT_NO_KEYWORDS_FOR_SIGNALS)
target_include_directories(App PUBLIC ${CMAKE_SOURCE_DIR})
# The QML type registrations include each registered header by its bare name.
target_include_directories(App PRIVATE
  ${CMAKE_SOURCE_DIR}/app
  ${CMAKE_SOURCE_DIR}/data/local
  ${CMAKE_SOURCE_DIR}/features/notes
  ${CMAKE_SOURCE_DIR}/features/notes/dialogs
  ${CMAKE_SOURCE_DIR}/features/notes/platform
  ${CMAKE_SOURCE_DIR}/features/notes/thread
  ${CMAKE_SOURCE_DIR}/features/notes/views
  ${CMAKE_SOURCE_DIR}/features/onboarding)

target_sources(App PRIVATE
  app/allocator.h app/allocator.cpp
  app/app_export.h
  app/app_log.h app/app_log.cpp
  app/app_view.h app/app_view.cpp
  app/build_settings.h app/build_settings.cpp
  app/my_app.h app/my_app.cpp
  app/startup.h app/startup.cpp
  app/window_chrome.h app/window_chrome.cpp
  app/window_settings.h
  app/services/directories.h
  app/services/file_selector.h
  app/services/haptics.h
  app/services/package_info.h
  app/services/platform_services.cpp
  app/services/preferences.h
  app/services/screen_info.h
  app/services/service_registry.h app/services/service_registry.cpp
  app/services/sharing.h
  app/services/url_opener.h
  app/services/window_manager.h
  data/local/sqlite.h data/local/sqlite.cpp
  data/local/records.h data/local/records.cpp
  data/local/database_connection.h data/local/database_connection.cpp
  data/local/app_database.h data/local/app_database.cpp
  features/notes/attachment_storage.h features/notes/attachment_storage.cpp
  features/notes/timestamp_formatter.h features/notes/timestamp_formatter.cpp
  features/notes/note_model.h
  features/notes/failure_message.h features/notes/failure_message.cpp
  features/notes/dialogs/dialog_presenter.h features/notes/dialogs/dialog_presenter.cpp
  features/notes/dialogs/dialog_states.h features/notes/dialogs/dialog_states.cpp
  features/notes/thread/thread_view_state.h features/notes/thread/thread_view_state.cpp
  features/notes/views/positional_list_model.h
  features/notes/views/stack_list_model.h features/notes/views/stack_list_model.cpp
  features/notes/notes_dialogs.h
  features/notes/notes_page_controller.h features/notes/notes_page_controller.cpp
  features/notes/notes_page_state.h features/notes/notes_page_state.cpp
  features/notes/platform/notification_utils.h features/notes/platform/notification_utils.cpp
  features/notes/views/attachment_image_state.h features/notes/views/attachment_image_state.cpp
  features/notes/views/note_bubble_state.h features/notes/views/note_bubble_state.cpp
  features/notes/views/note_input.h features/notes/views/note_input.cpp
  features/notes/views/note_list_model.h features/notes/views/note_list_model.cpp
  features/onboarding/onboarding_controller.h features/onboarding/onboarding_controller.cpp
  features/onboarding/onboarding_gate.h features/onboarding/onboarding_gate.cpp
  features/onboarding/onboarding_page_state.h features/onboarding/onboarding_page_state.cpp
  features/notes/link_preview/link_preview_parser.h features/notes/link_preview/link_preview_parser.cpp
)

set_source_files_properties(features/platform/Chrome.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)

qt_add_qml_module(App
  URI Quillery
  VERSION 1.0
  RESOURCE_PREFIX /qt/qml
  NO_PLUGIN
  QML_FILES
    app/Main.qml
    app/WindowButtons.qml
    features/platform/Chrome.qml
    features/platform/MacOSActionButton.qml
    features/platform/MacOSButton.qml
    features/platform/MacOSEmptyState.qml
    features/platform/MacOSPageLayout.qml
    features/platform/MacOSTitleBar.qml
    features/platform/MacOSTitleBarButton.qml
    features/platform/PlaceholderFrame.qml
    features/platform/PlatformConfirmDialog.qml
    features/platform/SectionHeader.qml
    features/platform/SegmentShape.qml
    features/platform/SidebarItem.qml
    features/platform/ToolbarButton.qml
    features/notes/NotesPage.qml
    features/notes/dialogs/AttachmentEditorPreview.qml
    features/notes/dialogs/ConfirmationCard.qml
    features/notes/dialogs/DialogButton.qml
    features/notes/dialogs/DialogCard.qml
    features/notes/dialogs/DialogLayer.qml
    features/notes/dialogs/DialogTextInput.qml
    features/notes/dialogs/MacOSDeleteNoteDialog.qml
    features/notes/dialogs/MacOSDeleteStackDialog.qml
    features/notes/dialogs/MacOSNewStackDialog.qml
    features/notes/dialogs/MacOSNoteEditorDialog.qml
    features/notes/dialogs/MacOSRenameStackDialog.qml
    features/notes/dialogs/MacOSReplayOnboardingDialog.qml
    features/notes/dialogs/MacOSStackPickerPopover.qml
    features/notes/thread/OriginalNoteHeader.qml
    features/notes/thread/ThreadViewPage.qml
    features/notes/platform/MacOSToastNotification.qml
    features/notes/platform/ToastLayer.qml
    features/notes/views/AttachmentImage.qml
    features/notes/views/ImagePreview.qml
    features/notes/views/MacOSNoteBubble.qml
    features/notes/views/NoteInput.qml
    features/notes/views/MacOSSidebar.qml
    features/notes/views/MacOSSidebarItem.qml
    features/notes/views/NotesList.qml
    features/notes/views/SidebarActionButton.qml
    features/onboarding/OnboardingGate.qml
    features/onboarding/OnboardingPage.qml
)

# Icons from the npm package, bundled at build time.
set(QUILLERY_ICON_DIR ${CMAKE_SOURCE_DIR}/assets/node_modules/lucide-static/icons)
set(QUILLERY_ICONS
  arrow-up audio-lines check chevron-left circle-check clock plus undo-2 circle-help file-text folder image images maximize-2 message-circle
  messages-square mic panel-left panel-right paperclip pencil reply search settings square trash-2 x paintbrush zap)
list(TRANSFORM QUILLERY_ICONS PREPEND ${QUILLERY_ICON_DIR}/)
list(TRANSFORM QUILLERY_ICONS APPEND .svg)
foreach(icon IN LISTS QUILLERY_ICONS)
  if(NOT EXISTS ${icon})
    message(FATAL_ERROR "Missing icon ${icon}: run scripts/run or scripts/test, which fetch the npm assets")
  endif()
endforeach()
qt_add_resources(App "icons" PREFIX "/icons" BASE ${QUILLERY_ICON_DIR} FILES ${QUILLERY_ICONS})

target_link_libraries(App
  PUBLIC
    Qt6::Core Qt6::Gui Qt6::Qml Qt6::Quick Qt6::QuickControls2 Qt6::Network Qt6::Concurrent Qt6::Svg
    QCoro6::Core QCoro6::Network QCoro6::Qml
    nlohmann_json::nlohmann_json
  PRIVATE
    PkgConfig::SQLITE3
)
