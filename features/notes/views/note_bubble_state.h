// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/local/app_database.h"
#include "platform/app_export.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

namespace quillery {

// A bubble's own state: the hover flag and the reply count, asked once for
// every note id the bubble is given (not on redraws), and again whenever the
// list says the note's replies changed.
class APP_EXPORT NoteBubbleState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quillery::AppDatabase *database READ database WRITE setDatabase NOTIFY databaseChanged)
    Q_PROPERTY(qint64 noteId READ noteId WRITE setNoteId NOTIFY noteIdChanged)
    Q_PROPERTY(bool hovered READ hovered WRITE setHovered NOTIFY hoveredChanged)
    Q_PROPERTY(int repliesInList READ repliesInList WRITE setRepliesInList NOTIFY repliesInListChanged)
    Q_PROPERTY(int replyCount READ replyCount NOTIFY replyCountChanged)

public:
    using QObject::QObject;

    AppDatabase *database() const { return m_database; }
    void setDatabase(AppDatabase *database);
    qint64 noteId() const { return m_noteId; }
    void setNoteId(qint64 noteId);
    bool hovered() const { return m_hovered; }
    void setHovered(bool hovered);
    // The replies the list holds for the note: a change means the count is stale.
    int repliesInList() const { return m_repliesInList; }
    void setRepliesInList(int replies);
    int replyCount() const { return m_replyCount; }

    // How many reply-count queries this bubble has made (for tests and diagnostics).
    int countQueries() const { return m_countQueries; }

Q_SIGNALS:
    void databaseChanged();
    void noteIdChanged();
    void hoveredChanged();
    void repliesInListChanged();
    void replyCountChanged();

private:
    // Asks on the next turn, once for all that changed in this one.
    void askReplyCount();
    void askIfStale();
    QCoro::Task<> loadReplyCount(qint64 noteId, quint64 generation);

    QPointer<AppDatabase> m_database;
    qint64 m_noteId = 0;
    qint64 m_askedFor = 0;
    bool m_hovered = false;
    int m_repliesInList = 0;
    int m_askedWithReplies = 0;
    bool m_askScheduled = false;
    int m_replyCount = 0;
    int m_countQueries = 0;
    quint64 m_generation = 0;
};

} // namespace quillery
