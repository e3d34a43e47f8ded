// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/local/app_database.h"
#include "data/local/note.h"
#include "features/notes/model/attachment_storage.h"
#include "features/notes/model/note_draft.h"
#include "features/notes/model/note_editor_result.h"
#include "features/notes/model/note_place.h"
#include "features/notes/model/notes_dialogs.h"
#include "platform/app_export.h"

#include <QPointer>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quillery {

// Adding, editing and deleting a note with the rules for its attachment file,
// shared by the notes page and the thread view. They work on the store and on
// files only, never on a screen: what they start is finished even when the
// screen that asked is gone meanwhile, so no row loses its file or keeps a
// deleted one. Failures of the store or of a file travel to the caller.
class APP_EXPORT NoteOperations {
public:
    NoteOperations(AppDatabase *database, AttachmentStorage attachments);

    // How an edit is written. The notes page writes only a real change (the
    // texts compared trimmed) and keeps only an attachment the note has a
    // file for; the thread view writes what the editor says, even when
    // nothing changed, and keeps the note's attachment columns as they are.
    enum class EditWrite { OnlyChanges, Always };

    // Adds a note made from the draft at `place`. The text is trimmed; a
    // draft with neither text nor attachment adds nothing and yields nothing.
    // Otherwise yields the new note's id.
    QCoro::Task<std::optional<qint64>> add(NoteDraft draft, NotePlace place) const;

    // Writes the editor's answer for the note; when it removes the
    // attachment, the file is deleted after the row is written. Yields
    // whether a row was written.
    QCoro::Task<bool> applyEdit(Note note, NoteEditorResult result, EditWrite write) const;

    // Ticks (or unticks) the task item `task` of the note's stored text,
    // that one line rewritten through the note's edit; yields whether a row
    // was written (not when the note or the item is gone).
    QCoro::Task<bool> toggleTask(qint64 noteId, int task) const;

    // Deletes the note (its replies go with it), then its own attachment
    // file. The files of the replies stay on disk.
    QCoro::Task<> remove(Note note) const;

    // The note page's and the thread's delete: "Delete Note" asked first,
    // then the note and its file removed. Yields whether it was.
    QCoro::Task<bool> confirmAndRemove(NotesDialogs &dialogs, Note note) const;
    // Their edit: the editor opened on the note (its stored text read first
    // when the caller's list had none; the editor is not opened when
    // `screen`, the owner of `dialogs`, is gone by then), then the answer
    // written. Yields whether a row was written.
    QCoro::Task<bool> editInEditor(NotesDialogs &dialogs, QPointer<QObject> screen, Note note, EditWrite write) const;

    const AttachmentStorage &attachments() const { return m_attachments; }

    // The columns of a new note made from a draft at a place.
    static AppDatabase::NoteFields draftFields(const NoteDraft &draft, NotePlace place);
    // The columns of an edited note that the edit leaves as they were: its
    // place (stack, reply) and, unless it is dropped, its attachment.
    static AppDatabase::NoteFields unchangedFields(const Note &note, bool keepAttachment);

private:
    QPointer<AppDatabase> m_database;
    AttachmentStorage m_attachments;
};

} // namespace quillery
