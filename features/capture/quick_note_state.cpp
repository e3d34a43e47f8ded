// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/capture/quick_note_state.h"

#include "data/local/live_query.h"
#include "features/notes/model/attachment_storage.h"
#include "features/notes/model/note_operations.h"
#include "features/notes/model/note_place.h"
#include "platform/platform_services.h"
#include "platform/preferences.h"

#include <QCoreApplication>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCapture, "quillery.capture", QtWarningMsg)

namespace quillery {

QuickNoteState::QuickNoteState(QObject *parent)
    : DraftReceiver(parent)
    , m_actions(new ActionRunner(this))
{
}

QuickNoteState::~QuickNoteState() = default;

void QuickNoteState::setServices(AppServices *services)
{
    if (services == m_services)
        return;
    m_services = services;
    m_actions->setToasts(services ? services->toasts() : nullptr);
    if (services && services->platform().preferences) {
        if (const auto last = services->platform().preferences->getInt(QString::fromLatin1(lastStackKey)))
            m_stackId = *last;
        Q_EMIT destinationIndexChanged();
    }
    Q_EMIT servicesChanged();
}

void QuickNoteState::setDatabase(AppDatabase *database)
{
    if (database == m_database)
        return;
    m_database = database;
    m_stackQuery.reset();
    if (database) {
        m_stackQuery = database->watchAllStacks();
        m_stackQuery->listen([this](const QList<NoteStack> &stacks) {
            m_stacks = stacks;
            Q_EMIT destinationsChanged();
            Q_EMIT destinationIndexChanged();
        });
    }
    Q_EMIT databaseChanged();
}

QStringList QuickNoteState::destinations() const
{
    //: Where a quick note goes when it is in no stack.
    QStringList names{QCoreApplication::translate("Capture", "Timeline")};
    for (const NoteStack &stack : m_stacks)
        names.append(stack.name);
    return names;
}

int QuickNoteState::destinationIndex() const
{
    if (!m_stackId)
        return 0;
    for (qsizetype i = 0; i < m_stacks.size(); ++i)
        if (m_stacks.at(i).id == *m_stackId)
            return int(i) + 1;
    // A stack deleted since: the timeline.
    return 0;
}

void QuickNoteState::setDestinationIndex(int index)
{
    const std::optional<qint64> chosen
        = index > 0 && index <= m_stacks.size() ? std::optional<qint64>(m_stacks.at(index - 1).id) : std::nullopt;
    if (chosen == m_stackId && index == destinationIndex())
        return;
    m_stackId = chosen;
    Q_EMIT destinationIndexChanged();
}

void QuickNoteState::rememberStack()
{
    if (!m_services || !m_services->platform().preferences)
        return;
    Preferences &preferences = *m_services->platform().preferences;
    try {
        if (m_stackId)
            preferences.setInt(QString::fromLatin1(lastStackKey), *m_stackId);
        else
            preferences.remove(QString::fromLatin1(lastStackKey));
    } catch (const std::exception &error) {
        // The note is stored; only the next quick note's first choice is lost.
        qCWarning(lcCapture) << "The stack of the quick note could not be remembered:" << error.what();
    }
}

void QuickNoteState::keepText(const QString &text)
{
    if (!m_services || !m_services->platform().preferences)
        return;
    try {
        if (text.trimmed().isEmpty())
            m_services->platform().preferences->remove(QString::fromLatin1(keptTextKey));
        else
            m_services->platform().preferences->setString(QString::fromLatin1(keptTextKey), text);
    } catch (const std::exception &error) {
        qCWarning(lcCapture) << "The quick note's unsent text could not be kept:" << error.what();
        if (!text.trimmed().isEmpty())
            m_services->toasts()->showFailure(
                QCoreApplication::translate("Capture", "The quick note could not be kept for later."));
    }
}

QString QuickNoteState::takeKeptText()
{
    if (!m_services || !m_services->platform().preferences)
        return QString();
    return m_services->platform().preferences->getString(QString::fromLatin1(keptTextKey)).value_or(QString());
}

QCoro::Task<bool> QuickNoteState::storeDraft(NoteDraft draft)
{
    if (!m_database)
        co_return false;
    // A stack deleted while the window was open: the note goes to the timeline.
    const std::optional<qint64> stackId = destinationIndex() > 0 ? m_stackId : std::nullopt;
    QPointer<QuickNoteState> self(this);
    if (++m_storing == 1)
        Q_EMIT busyChanged();
    auto adding = m_actions->runAndWait(addFlow(std::move(draft), stackId));
    const bool stored = co_await adding;
    if (self && --m_storing == 0)
        Q_EMIT busyChanged();
    co_return stored;
}

QCoro::Task<> QuickNoteState::addFlow(NoteDraft draft, std::optional<qint64> stackId)
{
    QPointer<QuickNoteState> self(this);
    const NoteOperations operations(
        m_database, AttachmentStorage::in(m_services ? m_services->platform() : PlatformServices{}));
    auto adding = operations.add(std::move(draft), NotePlace{stackId, std::nullopt});
    const std::optional<qint64> added = co_await adding;
    if (!added || !self)
        co_return;
    rememberStack();
    Q_EMIT stored();
}

} // namespace quillery
