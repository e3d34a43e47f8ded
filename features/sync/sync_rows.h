// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/sync/sync_documents.h"
#include "features/sync/sync_ledger.h"
#include "platform/app_export.h"

#include <QString>

#include <optional>
#include <string>

namespace quillery::sqlite {
class Connection;
}

// A record's row as the document it is sent as. Used on the store's worker,
// in the write that sends it (a row its document points at and that has no
// record yet is given one).
namespace quillery::sync_rows {

struct APP_EXPORT RowDocument {
    sync_documents::Body body;
    // The photo's or voice note's file, and the type it is sent with.
    std::optional<QString> attachmentFile;
    std::string contentType;
};

// Nothing for a tombstone, or a row that is gone.
APP_EXPORT std::optional<RowDocument> read(sqlite::Connection &db, const sync_ledger::Record &record);

// The document id of a row, given one if it has none.
APP_EXPORT std::string idOf(sqlite::Connection &db, sync_ledger::Kind kind, qint64 rowId);

// The media type an attachment file is sent with, by its extension.
APP_EXPORT std::string contentTypeOf(const QString &file);
// The extension (".jpg") a file of that media type is stored with; empty
// for a type not known.
APP_EXPORT QString extensionOf(const std::string &contentType);

} // namespace quillery::sync_rows
