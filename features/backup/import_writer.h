// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/backup/import_staging.h"
#include "features/backup/import_written.h"
#include "features/backup/imported_note.h"
#include "platform/app_export.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillery {

class AppDatabase;

// Everything an import writes. The notes' texts (UTF-8) are here when the
// source could keep them all; otherwise they are read again while the rows
// are written.
struct ImportRows {
    std::vector<QString> stacks;
    std::vector<ImportedNote> notes;
    std::vector<StagedFile> files;
    std::vector<std::string> texts;
    // An import from another app merges with the store: a stack of a name
    // the store has is that stack, only stacks that get notes are made, and
    // a note equal to a stored one (time, text and attachment bytes) is not
    // written again; a reply to it answers the stored note. Needs `texts`.
    bool mergeWithStore = false;
};

// Hands every note's text (UTF-8) to `take`, in note order: take(index, text).
using ImportTexts = std::function<void(const std::function<void(size_t index, std::string_view text)> &take)>;

// Writes an import into the store in one transaction: all of its stacks,
// notes and reply links, or nothing. Notes get ids in the order of their
// creation times (then their `order`), so notes of the same second keep
// their order in the lists. Once the rows are committed, the staged files
// move to their places. The store's lists read the tables again once, at the
// end. `stop` turning true, a text that does not come, or any failure rolls
// everything back. `progress` hears how many notes are written, from the
// store's worker. `texts` is not called when the rows bring every text.
APP_EXPORT QCoro::Task<ImportWritten> writeImport(AppDatabase &database, std::shared_ptr<const ImportRows> rows,
    ImportTexts texts, std::shared_ptr<std::atomic<bool>> stop, std::function<void(size_t written)> progress);

} // namespace quillery
