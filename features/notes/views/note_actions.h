// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace quillery {

// What a bubble's actions do, by note id: the page that shows a list of notes
// gives its bubbles one of these, and each action carries the id of the
// bubble's note (never a row, which may show another note by the time the
// page acts). Reply and View thread are offered only when the page handles
// them; an action without a handler does nothing.
class APP_EXPORT NoteActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Given by the page that shows the notes.")
    Q_PROPERTY(bool offersReply READ offersReply CONSTANT)
    Q_PROPERTY(bool offersViewThread READ offersViewThread CONSTANT)

public:
    using Handler = std::function<void(qint64 noteId)>;
    struct Handlers {
        Handler reply;
        Handler viewThread;
        Handler moveToStack;
        Handler edit;
        Handler remove;
        // Ticks the task item of the note's text (counted from 0), or unticks it.
        std::function<void(qint64 noteId, int task)> toggleTask;
    };

    explicit NoteActions(Handlers handlers, QObject *parent = nullptr);

    bool offersReply() const { return bool(m_handlers.reply); }
    bool offersViewThread() const { return bool(m_handlers.viewThread); }

    Q_INVOKABLE void reply(qint64 noteId) const;
    Q_INVOKABLE void viewThread(qint64 noteId) const;
    Q_INVOKABLE void moveToStack(qint64 noteId) const;
    Q_INVOKABLE void edit(qint64 noteId) const;
    Q_INVOKABLE void remove(qint64 noteId) const;
    Q_INVOKABLE void toggleTask(qint64 noteId, int task) const;

private:
    static void call(const Handler &handler, qint64 noteId);

    Handlers m_handlers;
};

} // namespace quillery
