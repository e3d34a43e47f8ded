// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/dialogs/note_editor_sheet.h"

#include "features/notes/dialogs/notes_dialog_presenter.h"

#include "chrome/user_message.h"

#include <QCoreApplication>

namespace quillery {

QCoro::Task<std::optional<NoteEditorResult>> NoteEditorSheet::show(
    DialogPresenter *presenter, Note note, std::optional<NoteEditorRetry> retry)
{
    // Only a note that has both a path and a type carries an attachment.
    const bool hasAttachment = note.attachmentPath && note.attachmentType;
    QString failure;
    if (retry && retry->failure) {
        try {
            std::rethrow_exception(retry->failure);
        } catch (const std::exception &error) {
            failure = QCoreApplication::translate("Notes", "Not saved: %1").arg(userMessageFor(error));
        }
    }
    auto answer = presenter->present(NotesDialogPresenter::NoteEditor,
        {{QStringLiteral("content"), retry ? retry->typed.content : note.content}, {QStringLiteral("failure"), failure},
            {QStringLiteral("removeAttachment"), retry && retry->typed.removeAttachment},
            {QStringLiteral("attachmentType"), hasAttachment ? *note.attachmentType : QString()},
            {QStringLiteral("attachmentPath"), hasAttachment ? *note.attachmentPath : QString()},
            {QStringLiteral("attachmentDurationMs"),
                note.attachmentDurationMs ? QVariant::fromValue(*note.attachmentDurationMs)
                                          : QVariant::fromValue(nullptr)}});
    const QVariant result = co_await answer;
    if (result.typeId() != QMetaType::QVariantMap)
        co_return std::nullopt;
    const QVariantMap map = result.toMap();
    co_return NoteEditorResult{map.value(QStringLiteral("content")).toString().trimmed(),
        map.value(QStringLiteral("removeAttachment")).toBool()};
}

} // namespace quillery
