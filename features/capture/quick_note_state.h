// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chrome/action_runner.h"
#include "chrome/app_services.h"
#include "data/local/app_database.h"
#include "data/local/note_stack.h"
#include "features/notes/views/draft_receiver.h"
#include "platform/app_export.h"

#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace quillery {

template <class T>
class LiveQuery;

// The quick note: where its note goes (the timeline or a stack, the last one
// chosen), and the store its composer's drafts go to. Once the note is
// stored, stored() lets the window close.
class APP_EXPORT QuickNoteState : public DraftReceiver {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quillery::AppDatabase *database READ database WRITE setDatabase NOTIFY databaseChanged)
    Q_PROPERTY(quillery::AppServices *services READ services WRITE setServices NOTIFY servicesChanged)
    // "Timeline" first, then the stacks by name.
    Q_PROPERTY(QStringList destinations READ destinations NOTIFY destinationsChanged)
    Q_PROPERTY(int destinationIndex READ destinationIndex WRITE setDestinationIndex NOTIFY destinationIndexChanged)
    // A note is on its way to the store: a program started for the quick
    // note alone does not end before it is there.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    // The preference that remembers the stack chosen last (absent: the timeline).
    static constexpr const char *lastStackKey = "capture.lastStack";

    explicit QuickNoteState(QObject *parent = nullptr);
    ~QuickNoteState() override;

    AppDatabase *database() const { return m_database; }
    void setDatabase(AppDatabase *database);
    AppServices *services() const { return m_services; }
    void setServices(AppServices *services);
    QStringList destinations() const;
    int destinationIndex() const;
    void setDestinationIndex(int index);
    bool busy() const { return m_storing > 0; }

    QCoro::Task<bool> storeDraft(NoteDraft draft) override;

    // Text typed and not stored when the window went away (Escape): kept
    // in the preferences, and given back by takeKeptText() the next time.
    Q_INVOKABLE void keepText(const QString &text);
    Q_INVOKABLE QString takeKeptText();
    static constexpr const char *keptTextKey = "capture.unsentText";

Q_SIGNALS:
    void databaseChanged();
    void servicesChanged();
    void destinationsChanged();
    void destinationIndexChanged();
    void busyChanged();
    // The note is in the store; the window may close.
    void stored();

private:
    QCoro::Task<> addFlow(NoteDraft draft, std::optional<qint64> stackId);
    void rememberStack();

    QPointer<AppDatabase> m_database;
    QPointer<AppServices> m_services;
    ActionRunner *m_actions;
    std::unique_ptr<LiveQuery<QList<NoteStack>>> m_stackQuery;
    QList<NoteStack> m_stacks;
    // Chosen here, or remembered from the last quick note; nothing is the timeline.
    std::optional<qint64> m_stackId;
    int m_storing = 0;
};

} // namespace quillery
