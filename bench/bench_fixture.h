// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTemporaryDir>

namespace quillery::bench {

// A store file with `count` notes of about 150 characters: one in ten sits in
// one of twenty stacks, one in ten answers an earlier note. Built once per size
// with the plain SQLite API and kept for the whole run.
class NoteStoreFixture {
public:
    explicit NoteStoreFixture(int count);

    QString path() const { return m_path; }
    // A note that has replies, and a stack that has notes.
    qint64 repliedNoteId() const { return m_repliedNoteId; }
    qint64 stackId() const { return 1; }

    static NoteStoreFixture &forSize(int count);

private:
    QTemporaryDir m_dir;
    QString m_path;
    qint64 m_repliedNoteId = 1;
};

} // namespace quillery::bench
