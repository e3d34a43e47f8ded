// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chrome/dialog_presenter.h"
#include "data/local/note.h"
#include "data/local/note_stack.h"
#include "features/notes/dialogs/stack_selection.h"
#include "features/notes/dialogs/notes_dialogs.h"
#include "platform/app_export.h"

#include <QList>
#include <QtQml/qqmlregistration.h>

namespace quillery {

// The dialogs of the notes workspace: the stack dialogs and picker, the note
// editor and the confirmation cards. The notes page and the thread view each
// own one; their NotesDialogLayer draws what it asks for.
class APP_EXPORT NotesDialogPresenter : public DialogPresenter, public NotesDialogs {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each notes screen's state owns its presenter.")

public:
    // The kinds the notes layer draws, with their arguments and results.
    static constexpr auto kNoteEditor = "noteEditor";            // content, attachmentType, attachmentPath, attachmentDurationMs → {content, removeAttachment}
    static constexpr auto kNewStack = "newStack";                // → name
    static constexpr auto kRenameStack = "renameStack";          // name → name
    static constexpr auto kDeleteStack = "deleteStack";          // → bool
    static constexpr auto kStackPicker = "stackPicker";          // stacks [{id, name}], currentStackId → {stackId, isCreateNew}
    static constexpr auto kDeleteNote = "deleteNote";            // → bool
    static constexpr auto kReplayOnboarding = "replayOnboarding"; // → bool

    using DialogPresenter::DialogPresenter;
    ~NotesDialogPresenter() override;

    QCoro::Task<std::optional<bool>> confirm(ConfirmDialogRequest request) override;
    QCoro::Task<std::optional<NoteEditorResult>> editNote(Note note) override;
    QCoro::Task<std::optional<QString>> askNewStackName();
    QCoro::Task<std::optional<QString>> askStackRename(NoteStack stack);
    QCoro::Task<std::optional<bool>> confirmDeleteStack();
    QCoro::Task<std::optional<StackSelection>> pickStack(std::optional<qint64> currentStackId,
                                                             QList<NoteStack> stacks);
    QCoro::Task<std::optional<bool>> confirmDeleteNote();
    QCoro::Task<std::optional<bool>> confirmReplayOnboarding();
};

} // namespace quillery
