// SPDX-License-Identifier: GPL-3.0-or-later
// What the harnesses of the imports from other apps share: the fuzzer's
// bytes written as one file of an export beside a few files it may name,
// read by the reader under test. Whatever the bytes, the reader ends (read
// or refused with a reason), and every attachment it finds is a file of the
// export, named inside it.
#pragma once

#include "features/backup/backup_error.h"
#include "features/imports/foreign_export.h"
#include "features/imports/source_tree.h"
#include "tests/fuzz/fuzz_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <functional>

namespace quillery::fuzz {

inline void writeExportFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        abort();
}

// Writes `bytes` as `name` in a new export folder with a photo and a sound
// it may name, runs `read` over the folder and checks what it found.
inline void readForeign(const QString &name, const QByteArray &bytes,
    const std::function<ForeignExport(const SourceTree &)> &read, const QList<QPair<QString, QByteArray>> &beside = {})
{
    // One folder for the whole run: only the file under test changes.
    static QTemporaryDir folder;
    if (!folder.isValid())
        abort();
    const QString root = folder.filePath(QStringLiteral("export"));
    static bool made = false;
    if (!made) {
        writeExportFile(root + QStringLiteral("/photos/a.jpg"), QByteArray("\xff\xd8\xff", 3));
        writeExportFile(root + QStringLiteral("/voice/a.ogg"), QByteArray("OggS"));
        writeExportFile(folder.filePath(QStringLiteral("outside.jpg")), QByteArray("\xff\xd8\xff", 3));
        for (const auto &[besideName, besideBytes] : beside)
            writeExportFile(root + QLatin1Char('/') + besideName, besideBytes);
        made = true;
    }
    writeExportFile(root + QLatin1Char('/') + name, bytes);
    try {
        const std::unique_ptr<SourceTree> tree = SourceTree::open(root);
        ForeignLimits limits;
        limits.maxNotes = 10000;
        const ForeignExport found = read(*tree);
        for (const ForeignNote &note : found.notes) {
            if (note.attachment && note.attachment->embedded.isEmpty() && !tree->contains(note.attachment->file))
                abort();
            if (note.replyTo >= qint32(found.notes.size()))
                abort();
            if (note.replyTo >= 0 && found.notes[size_t(note.replyTo)].replyTo >= 0)
                abort();
        }
        (void)found.description();
        (void)found.skippedText();
    } catch (const BackupError &) {
    }
}

} // namespace quillery::fuzz
