// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/notes/model/note_draft.h"
#include "platform/app_export.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

namespace quillery {

// Where a composer sends its drafts: the notes page, or a thread view.
class APP_EXPORT DraftReceiver : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Pages that take drafts derive from it.")

public:
    using QObject::QObject;
    // Stores the draft as a note. Yields true once it is stored and shown;
    // false when it could not be, after the receiver has told the user why.
    // Drafts sent one after another are stored in that order: the write is
    // handed to the store before the first wait.
    virtual QCoro::Task<bool> storeDraft(NoteDraft draft) = 0;
};

} // namespace quillery
