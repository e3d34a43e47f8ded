// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/app_export.h"
#include "features/notes/notes_dialogs.h"
#include "features/notes/notes_page_controller.h"
#include "features/notes/views/note_input.h"
#include "features/notes/views/note_list_model.h"

#include <QHash>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace quillery {

// The notes page's state and actions. NotesPage.qml creates it, binds to it
// and forwards input; dialogs are asked for through signals that the page's
// QML answers with answerConfirm / answerEditor.
class APP_EXPORT NotesPageState : public DraftReceiver, public NotesDialogs {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quillery::AppDatabase *database READ database WRITE setDatabase NOTIFY databaseChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)
    Q_PROPERTY(bool sidebarVisible READ sidebarVisible WRITE setSidebarVisible NOTIFY sidebarVisibleChanged)
    Q_PROPERTY(bool notesVisible READ notesVisible NOTIFY notesVisibleChanged)
    Q_PROPERTY(quillery::NoteListModel *notes READ notes CONSTANT)
    Q_PROPERTY(quillery::NoteInputController *composer READ composer CONSTANT)
    Q_PROPERTY(bool isTimeline READ isTimeline NOTIFY viewChanged)
    Q_PROPERTY(bool hasNotes READ hasNotes NOTIFY hasNotesChanged)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY viewChanged)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY viewChanged)

public:
    static constexpr int fadeMs = 200;

    explicit NotesPageState(QObject *parent = nullptr);
    ~NotesPageState() override;

    AppDatabase *database() const { return m_database; }
    void setDatabase(AppDatabase *database);
    bool loaded() const { return m_loaded; }
    bool sidebarVisible() const { return m_sidebarVisible; }
    void setSidebarVisible(bool visible);
    bool notesVisible() const { return m_notesVisible; }
    NoteListModel *notes() const { return m_notes; }
    NoteInputController *composer() const { return m_composer; }
    bool isTimeline() const;
    bool hasNotes() const { return m_notes->rowCount() > 0; }
    QString emptyTitle() const;
    QString emptyMessage() const;
    NotesPageController *controller() const { return m_controller.get(); }

    Q_INVOKABLE void toggleSidebar() { setSidebarVisible(!m_sidebarVisible); }
    Q_INVOKABLE void switchToTimeline();
    Q_INVOKABLE void switchToStack(qint64 stackId);
    Q_INVOKABLE void deleteNote(int row);
    Q_INVOKABLE void editNote(int row);
    Q_INVOKABLE void openSearch() { Q_EMIT searchRequested(); }
    Q_INVOKABLE void openSettings() { Q_EMIT settingsRequested(); }
    Q_INVOKABLE void showOnboardingReplay() { Q_EMIT onboardingReplayRequested(); }

    // The page's QML answers the dialog requests below; `answer` is true,
    // false or null (dismissed).
    Q_INVOKABLE void answerConfirm(int requestId, const QVariant &answer);
    Q_INVOKABLE void answerEditor(int requestId, const QVariant &content, bool removeAttachment);

    void receiveDraft(const NoteDraft &draft) override;
    QCoro::Task<std::optional<bool>> confirm(ConfirmDialogRequest request) override;
    QCoro::Task<std::optional<NoteEditorResult>> editNote(Note note) override;

    // Waits until every action started so far has finished (tests).
    bool isBusy() const { return m_running > 0; }

Q_SIGNALS:
    void databaseChanged();
    void loadedChanged();
    void sidebarVisibleChanged();
    void notesVisibleChanged();
    void viewChanged();
    void hasNotesChanged();
    void searchRequested();
    void settingsRequested();
    void onboardingReplayRequested();
    void confirmRequested(int requestId, const QString &title, const QString &message, const QString &confirmLabel,
                          const QString &cancelLabel, bool isDestructive);
    void editorRequested(int requestId, qint64 noteId, const QString &content, const QString &attachmentType,
                         const QString &attachmentPath);
    void dialogAnswered(int requestId);

private:
    QCoro::Task<> start();
    QCoro::Task<> runAction(QCoro::Task<> action);
    QCoro::Task<> switchView(std::optional<qint64> stackId);
    void refresh();
    void showSnack(const QString &text);

    QPointer<AppDatabase> m_database;
    std::unique_ptr<NotesPageController> m_controller;
    NoteListModel *m_notes;
    NoteInputController *m_composer;
    bool m_loaded = false;
    bool m_sidebarVisible = true;
    bool m_notesVisible = false;
    int m_nextRequestId = 1;
    QHash<int, QVariant> m_confirmAnswers;
    QHash<int, std::optional<NoteEditorResult>> m_editorAnswers;
    int m_running = 0;
};

} // namespace quillery
