// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/dialogs/stack_picker_popover.h"

#include "features/notes/dialogs/notes_dialog_presenter.h"

namespace quillery {

QCoro::Task<std::optional<StackSelection>> StackPickerPopover::show(
    DialogPresenter *presenter, std::optional<qint64> currentStackId, QList<NoteStack> stacks)
{
    QVariantList list;
    list.reserve(stacks.size());
    for (const NoteStack &stack : stacks)
        list.append(QVariantMap{{QStringLiteral("id"), stack.id}, {QStringLiteral("name"), stack.name}});
    const QVariant current = currentStackId ? QVariant::fromValue(*currentStackId) : QVariant::fromValue(nullptr);
    auto answer = presenter->present(NotesDialogPresenter::StackPicker,
        {{QStringLiteral("stacks"), list}, {QStringLiteral("currentStackId"), current}});
    const QVariant result = co_await answer;
    co_return StackSelection::fromVariant(result);
}

} // namespace quillery
