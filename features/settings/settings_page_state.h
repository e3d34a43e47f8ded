// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chrome/app_services.h"
#include "features/notes/link_preview/link_preview_service.h"
#include "features/notes/views/note_formatting.h"
#include "platform/app_export.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace quillery {

// The settings page's one choice: which section it shows. Every opening
// starts on Appearance.
class APP_EXPORT SettingsPageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString selectedSection READ selectedSection WRITE setSelectedSection NOTIFY selectedSectionChanged)
    Q_PROPERTY(QVariantList sections READ sections CONSTANT)
    // The link previews the privacy switch turns on and off, and where a
    // switch that could not be saved is said.
    Q_PROPERTY(quillery::LinkPreviewService *previews MEMBER m_previews NOTIFY dependenciesChanged)
    // The formatting switch beside it.
    Q_PROPERTY(quillery::NoteFormatting *formatting MEMBER m_formatting NOTIFY dependenciesChanged)
    Q_PROPERTY(quillery::AppServices *services MEMBER m_services NOTIFY dependenciesChanged)
    // Whether closing the window leaves Quillery running, and whether it
    // starts, in the background, when the user logs in.
    Q_PROPERTY(bool keepsRunning READ keepsRunning NOTIFY backgroundChanged)
    Q_PROPERTY(bool startsAtLogin READ startsAtLogin NOTIFY backgroundChanged)

public:
    explicit SettingsPageState(QObject *parent = nullptr);

    QString selectedSection() const { return m_selectedSection; }
    // Unknown ids are ignored.
    void setSelectedSection(const QString &id);
    // id, label and icon of each section, in list order.
    static QVariantList sections();

    // The privacy switch: stores "linkPreviews.enabled"; a write that fails
    // is told to the user and the switch stays as it was.
    Q_INVOKABLE void setLinkPreviewsEnabled(bool enabled);
    // The formatting switch: stores "notes.showFormatting" the same way.
    Q_INVOKABLE void setFormattingShown(bool shown);
    // The command that opens a quick note, on the clipboard for the
    // desktop's keyboard settings; says so.
    Q_INVOKABLE void copyCaptureCommand();
    static constexpr const char *captureCommand = "quillery --capture";

    // Off unless chosen: closing the window ends the program.
    static constexpr const char *keepRunningKey = "app.keepRunning";
    bool keepsRunning() const;
    Q_INVOKABLE void setKeepsRunning(bool keep);
    // The autostart entry ($XDG_CONFIG_HOME/autostart), which starts the
    // program with --background, without its window.
    static QString autostartEntryPath();
    bool startsAtLogin() const;
    Q_INVOKABLE void setStartsAtLogin(bool start);

Q_SIGNALS:
    void selectedSectionChanged();
    void dependenciesChanged();
    void backgroundChanged();

private:
    QString m_selectedSection = QStringLiteral("appearance");
    QPointer<LinkPreviewService> m_previews;
    QPointer<NoteFormatting> m_formatting;
    QPointer<AppServices> m_services;
};

} // namespace quillery
