// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chrome/action_runner.h"
#include "chrome/app_services.h"
#include "data/local/app_database.h"
#include "features/notes/dialogs/notes_dialog_presenter.h"
#include "features/notes/model/note_operations.h"
#include "features/notes/views/draft_receiver.h"
#include "features/notes/views/note_actions.h"
#include "features/notes/views/note_input_controller.h"
#include "features/notes/views/note_list_model.h"
#include "features/notes/model/note_markup.h"
#include "platform/app_export.h"

#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace quillery {

// "1 Reply", "3 Replies".
APP_EXPORT QString repliesLabel(int count);

// The thread view: one note, its replies oldest first, and a composer for
// further replies. A live query keeps the thread fresh, after a change made
// here or anywhere else.
class APP_EXPORT ThreadViewState : public DraftReceiver, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(quillery::AppDatabase *database READ database WRITE setDatabase NOTIFY databaseChanged)
    // The platform services, the toasts and the navigator of this run.
    Q_PROPERTY(quillery::AppServices *services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(qint64 noteId READ noteId WRITE setNoteId NOTIFY noteIdChanged)
    Q_PROPERTY(bool loading READ isLoading NOTIFY loadingChanged)
    Q_PROPERTY(bool found READ found NOTIFY threadChanged)
    Q_PROPERTY(int replyCount READ replyCount NOTIFY threadChanged)
    Q_PROPERTY(QString repliesLabel READ repliesText NOTIFY threadChanged)
    Q_PROPERTY(QString rootTimestamp READ rootTimestamp NOTIFY threadChanged)
    Q_PROPERTY(bool rootHasText READ rootHasText NOTIFY threadChanged)
    Q_PROPERTY(bool rootIsLong READ rootIsLong NOTIFY threadChanged)
    Q_PROPERTY(bool rootExpanded READ rootExpanded NOTIFY rootExpandedChanged)
    Q_PROPERTY(bool rootHasMore READ rootHasMore NOTIFY rootExpandedChanged)
    Q_PROPERTY(QString rootText READ rootText NOTIFY rootTextChanged)
    // Its formatting as rich text (empty for plain text), and what a screen reader hears of it.
    Q_PROPERTY(QString rootRichText READ rootRichText NOTIFY rootTextChanged)
    Q_PROPERTY(QString rootSpokenText READ rootSpokenText NOTIFY rootTextChanged)
    Q_PROPERTY(quillery::NoteListModel *replies READ replies CONSTANT)
    Q_PROPERTY(quillery::NoteActions *replyActions READ replyActions CONSTANT)
    Q_PROPERTY(quillery::NoteInputController *composer READ composer CONSTANT)
    Q_PROPERTY(quillery::NotesDialogPresenter *dialogs READ dialogs CONSTANT)

public:
    explicit ThreadViewState(QObject *parent = nullptr);
    ~ThreadViewState() override;

    AppDatabase *database() const { return m_database; }
    void setDatabase(AppDatabase *database);
    AppServices *services() const { return m_services; }
    void setServices(AppServices *services);
    qint64 noteId() const { return m_noteId; }
    void setNoteId(qint64 noteId);

    bool isLoading() const { return m_loading; }
    bool found() const { return m_root.has_value(); }
    int replyCount() const { return m_root ? m_replies->rowCount() : 0; }
    QString repliesText() const { return repliesLabel(replyCount()); }
    QString rootTimestamp() const;
    bool rootHasText() const;
    bool rootIsLong() const;
    bool rootExpanded() const { return m_rootRevealed > 0; }
    bool rootHasMore() const;
    QString rootText() const;
    QString rootRichText() const { return NoteMarkup::richText(rootText()); }
    QString rootSpokenText() const { return NoteMarkup::plainText(rootText()); }
    // A link of the root's formatted text: a task item's box, or an address.
    Q_INVOKABLE void followRootLink(const QString &link);
    // The note whose thread this is, when it exists.
    const std::optional<Note> &root() const { return m_root; }
    NoteListModel *replies() const { return m_replies; }
    // What a reply's bubble offers: Edit and Delete act; Move does nothing
    // here, and there is no Reply or View thread.
    NoteActions *replyActions() const { return m_replyActions; }
    NoteInputController *composer() const { return m_composer; }
    NotesDialogPresenter *dialogs() const { return m_dialogs; }
    // Whether an action started here is still running.
    bool isBusy() const { return m_actions->isBusy(); }

    // Follows the thread of noteId (again, after a failed read).
    Q_INVOKABLE void load();
    // Reveals the next stretch of a long root note, or folds it again.
    Q_INVOKABLE void rootShowMore();
    Q_INVOKABLE void rootShowLess();
    // A reply of this thread, by its id; an id the thread does not list does nothing.
    Q_INVOKABLE void editNote(qint64 noteId);
    // A task item's box ticked in a reply, or in the note at the top.
    Q_INVOKABLE void toggleTask(qint64 noteId, int task);
    Q_INVOKABLE void deleteNote(qint64 noteId);

    QCoro::Task<bool> storeDraft(NoteDraft draft) override;
    void classBegin() override { }
    void componentComplete() override;

Q_SIGNALS:
    void databaseChanged();
    void servicesChanged();
    void noteIdChanged();
    void loadingChanged();
    void threadChanged();
    void rootExpandedChanged();
    void rootTextChanged();

private:
    QCoro::Task<> readRoot();
    void showRoot(std::optional<Note> root);
    void onStoreChanged(const StoreChanges &changes);
    QCoro::Task<> addReply(NoteDraft draft);
    QCoro::Task<> editFlow(Note note);
    QCoro::Task<> deleteFlow(Note note);
    // The rest of a change once its store and file work is done: the
    // thread's list that shows it, while the page is still there.
    static QCoro::Task<> awaitShown(QPointer<ThreadViewState> self);
    NoteOperations operations() const;
    void setLoading(bool loading);

    QPointer<AppDatabase> m_database;
    QPointer<AppServices> m_services;
    QMetaObject::Connection m_changes;
    qint64 m_noteId = -1;
    std::optional<Note> m_root;
    // A later read makes an earlier one stale.
    quint64 m_rootReads = 0;
    NoteListModel *m_replies;
    NoteActions *m_replyActions;
    NoteInputController *m_composer;
    NotesDialogPresenter *m_dialogs;
    ActionRunner *m_actions;
    bool m_loading = true;
    // How much of the root's text is shown once expanded; 0 while collapsed.
    qsizetype m_rootRevealed = 0;
    bool m_completed = false;
    bool m_firstLoadDone = false;
};

} // namespace quillery
