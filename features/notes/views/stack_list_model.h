// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/local/note_stack.h"
#include "features/notes/views/keyed_list_model.h"
#include "platform/app_export.h"

#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quillery {

// The sidebar's stack rows, in the order the store lists them, with the row
// of the shown stack marked. Like the notes, rows are positions.
class APP_EXPORT StackListModel : public KeyedListModel<NoteStack> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the notes page.")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        StackIdRole = Qt::UserRole + 1, // integer
        NameRole, // the stack's name
        IsSelectedRole, // "selected": the notes page shows this stack
    };
    Q_ENUM(Role)

    using KeyedListModel<NoteStack>::KeyedListModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setStacks(const QList<NoteStack> &stacks);
    void setSelectedStackId(std::optional<qint64> stackId);
    // The stack drawn selected; nothing when the timeline is.
    std::optional<qint64> selectedStackId() const { return m_selected; }
    const QList<NoteStack> &stacks() const { return m_rows; }

Q_SIGNALS:
    void countChanged();
    void selectionChanged();

private:
    int rowOf(std::optional<qint64> stackId) const;

    std::optional<qint64> m_selected;
};

} // namespace quillery
