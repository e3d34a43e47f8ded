// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/imports/foreign_export.h"
#include "platform/app_export.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <atomic>

namespace quillery {

class SourceTree;

// Evernote's export: one or more ".enex" files, each a notebook named by its
// file. They are read as streams of XML, a note at a time, so that memory
// stays bounded whatever their size; the pictures and sounds they carry in
// base64 are only checked (against the MD5 hash their note names them by)
// and counted here, and written out by extractEnexResources() on import.
APP_EXPORT ForeignExport readEnexExport(const SourceTree &tree, const QStringList &files, const ForeignLimits &limits);

// Whether the start of a file is an Evernote export's.
APP_EXPORT bool looksLikeEnex(const QByteArray &head);

// ENML, the XHTML a note's content is written in, as the text Quillery
// keeps: paragraphs and line breaks, lists, to-dos as "- [ ]" / "- [x]",
// links as "text (address)", tables as rows of cells. `encrypted` counts the
// encrypted sections, each left as a marker.
APP_EXPORT QString enmlToText(const QByteArray &enml, int *encrypted = nullptr);

// Writes the resources that `destinations` names (by ForeignAttachment::embedded)
// to their files, each decoded and checked again, in one pass over each
// export file. Fails with a BackupError past `limit` bytes a resource, on a
// resource that is not what was read before, or when `stop` is set.
APP_EXPORT void extractEnexResources(const SourceTree &tree, const QHash<QString, QString> &destinations, qint64 limit,
    const std::atomic<bool> *stop = nullptr);

} // namespace quillery
