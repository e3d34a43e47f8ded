// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/views/note_formatting.h"

#include "chrome/engine_objects.h"
#include "platform/preferences.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace quillery {

NoteFormatting::NoteFormatting(Preferences *preferences, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
{
    if (m_preferences)
        m_enabled = m_preferences->getBool(QString::fromLatin1(enabledKey)).value_or(true);
}

void NoteFormatting::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    if (m_preferences)
        m_preferences->setBool(QString::fromLatin1(enabledKey), enabled);
    m_enabled = enabled;
    Q_EMIT enabledChanged();
}

NoteFormatting *NoteFormatting::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    if (auto *given = givenToEngine<NoteFormatting>(qmlEngine)) {
        QJSEngine::setObjectOwnership(given, QJSEngine::CppOwnership);
        return given;
    }
    return new NoteFormatting(nullptr, qmlEngine);
}

} // namespace quillery
