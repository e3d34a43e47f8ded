// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quillery {

class Preferences;

// Whether bubbles draw their notes' formatting ("Show formatting", on
// unless the "notes.showFormatting" preference says otherwise). Off, every
// note shows its text as typed, marks and all.
class APP_EXPORT NoteFormatting : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Formatting)
    QML_SINGLETON
    Q_PROPERTY(bool enabled READ enabled NOTIFY enabledChanged)

public:
    static constexpr const char *enabledKey = "notes.showFormatting";

    // Without preferences, formatting is shown and the switch is not kept.
    explicit NoteFormatting(Preferences *preferences, QObject *parent = nullptr);

    bool enabled() const { return m_enabled; }
    // Writes the preference first (PreferencesError when it cannot), then
    // every open screen redraws.
    void setEnabled(bool enabled);

    // The one the composition root gave the engine, or one that shows formatting.
    static NoteFormatting *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

Q_SIGNALS:
    void enabledChanged();

private:
    Preferences *m_preferences;
    bool m_enabled = true;
};

} // namespace quillery
