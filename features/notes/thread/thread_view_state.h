// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/app_export.h"
#include "data/local/app_database.h"
#include "features/notes/dialogs/dialog_presenter.h"
#include "features/notes/views/note_input.h"
#include "features/notes/views/note_list_model.h"

#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace quillery {

// The root note's text as the thread header shows it: a text longer than 200
// UTF-16 code units or of more than three lines is long, and collapsed it
// shows its first 200 code units and "...".
struct APP_EXPORT OriginalNoteText {
    static constexpr int collapsedLength = 200;
    static constexpr int collapsedLines = 3;

    static bool isLong(const QString &content);
    static QString shown(const QString &content, bool expanded);
};

// "1 Reply", "3 Replies".
APP_EXPORT QString repliesLabel(int count);

// The thread view: one note, its replies oldest first, and a composer for
// further replies. It reloads the whole thread after each change it makes.
class APP_EXPORT ThreadViewState : public DraftReceiver, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(quillery::AppDatabase *database READ database WRITE setDatabase NOTIFY databaseChanged)
    Q_PROPERTY(qint64 noteId READ noteId WRITE setNoteId NOTIFY noteIdChanged)
    Q_PROPERTY(bool loading READ isLoading NOTIFY loadingChanged)
    Q_PROPERTY(bool found READ found NOTIFY threadChanged)
    Q_PROPERTY(int replyCount READ replyCount NOTIFY threadChanged)
    Q_PROPERTY(QString repliesLabel READ repliesText NOTIFY threadChanged)
    Q_PROPERTY(QString rootTimestamp READ rootTimestamp NOTIFY threadChanged)
    Q_PROPERTY(bool rootHasText READ rootHasText NOTIFY threadChanged)
    Q_PROPERTY(bool rootIsLong READ rootIsLong NOTIFY threadChanged)
    Q_PROPERTY(bool rootExpanded READ rootExpanded NOTIFY rootExpandedChanged)
    Q_PROPERTY(QString rootText READ rootText NOTIFY rootTextChanged)
    Q_PROPERTY(quillery::NoteListModel *replies READ replies CONSTANT)
    Q_PROPERTY(quillery::NoteInputController *composer READ composer CONSTANT)
    Q_PROPERTY(quillery::DialogPresenter *dialogs READ dialogs CONSTANT)

public:
    explicit ThreadViewState(QObject *parent = nullptr);
    ~ThreadViewState() override;

    AppDatabase *database() const { return m_database; }
    void setDatabase(AppDatabase *database);
    qint64 noteId() const { return m_noteId; }
    void setNoteId(qint64 noteId);

    bool isLoading() const { return m_loading; }
    bool found() const { return !m_thread.isEmpty(); }
    int replyCount() const { return m_thread.isEmpty() ? 0 : int(m_thread.size()) - 1; }
    QString repliesText() const { return repliesLabel(replyCount()); }
    QString rootTimestamp() const;
    bool rootHasText() const;
    bool rootIsLong() const;
    bool rootExpanded() const { return m_rootExpanded; }
    QString rootText() const;
    const QList<Note> &thread() const { return m_thread; }
    NoteListModel *replies() const { return m_replies; }
    NoteInputController *composer() const { return m_composer; }
    DialogPresenter *dialogs() const { return m_dialogs; }
    bool isBusy() const { return m_running > 0; }

    Q_INVOKABLE void load();
    Q_INVOKABLE void toggleRootExpanded();
    Q_INVOKABLE void editNote(int row);
    Q_INVOKABLE void deleteNote(int row);

    void receiveDraft(const NoteDraft &draft) override;
    void classBegin() override { }
    void componentComplete() override;

Q_SIGNALS:
    void databaseChanged();
    void noteIdChanged();
    void loadingChanged();
    void threadChanged();
    void rootExpandedChanged();
    void rootTextChanged();

private:
    QCoro::Task<> loadThread();
    QCoro::Task<> addReply(NoteDraft draft);
    QCoro::Task<> editFlow(Note note);
    QCoro::Task<> deleteFlow(Note note);
    // After an edit or a delete: the attachment file that was dropped, if
    // any, then the thread read again while the page is still there.
    static QCoro::Task<> afterChange(QPointer<ThreadViewState> self, std::optional<QString> droppedFile);
    QCoro::Task<> run(QCoro::Task<> action);
    void setLoading(bool loading);

    QPointer<AppDatabase> m_database;
    qint64 m_noteId = -1;
    QList<Note> m_thread;
    NoteListModel *m_replies;
    NoteInputController *m_composer;
    DialogPresenter *m_dialogs;
    bool m_loading = true;
    bool m_rootExpanded = false;
    bool m_completed = false;
    bool m_firstLoadDone = false;
    int m_running = 0;
};

} // namespace quillery
