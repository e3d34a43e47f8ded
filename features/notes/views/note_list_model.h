// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/local/note.h"
#include "data/local/note_listing.h"
#include "data/local/note_stack.h"
#include "features/notes/views/keyed_list_model.h"
#include "platform/app_export.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace quillery {

// The notes of the shown view, newest first (row 0 is the bubble at the
// bottom). A new list from the store becomes the rows inserted, removed and
// changed since the last one, so the bubbles of the notes that stayed are kept.
class APP_EXPORT NoteListModel : public KeyedListModel<Note> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the page that shows the notes.")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        NoteIdRole = Qt::UserRole + 1, // integer
        ContentRole, // text as stored
        HasTextRole, // content not empty after trimming
        StackLabelRole, // "Timeline", a stack's name, "Unknown stack", or empty for none
        TimestampRole, // formatTimestamp of the creation time
        AttachmentTypeRole, // AttachmentType.Image or .Audio, or -1 for none
        AttachmentPathRole, // absolute path or empty
        AttachmentDurationMsRole, // integer, or -1 when none
        LinkRole, // first link of the content, or empty
        ShownTextRole, // the content as the bubble shows it: collapsed, or as far as it was revealed
        IsLongRole, // the content is long enough to be collapsed
        IsExpandedRole, // the user asked for more of a long note
        HasMoreRole, // a long note has text beyond what is shown
        RepliesInListRole, // integer: replies to the note in this list; changes when one comes or goes
        HasLongRunRole, // a run without white space too long to wrap at word boundaries
        PartsRole, // list of NotePart kinds the bubble draws, top to bottom
    };
    Q_ENUM(Role)

    explicit NoteListModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Lists that carry every note's text (a thread's replies).
    void setNotes(QList<Note> notes);
    // The notes of another view: nothing of the last list is kept, and the
    // list starts again at its newest note.
    void showView(QList<Note> notes);
    // Lists that carry only the newest notes' texts: the others are asked of
    // the text source when their rows come near the screen, and each row
    // shows its text once the answer is here.
    void setListing(NoteListing listing);
    void showListing(NoteListing listing);
    using TextSource = std::function<void(QList<qint64> ids)>;
    void setTextSource(TextSource source) { m_textSource = std::move(source); }
    // The answer to a text source's question: the texts of the asked notes
    // that still exist. Texts that differ from those shown (an edit) are
    // shown anew.
    void receiveTexts(const QList<qint64> &asked, const QHash<qint64, QString> &texts);
    // How many texts the list holds now, and whether it holds the note's.
    qsizetype textsHeld() const { return m_texts.size(); }
    bool holdsTextOf(qint64 noteId) const { return m_texts.contains(noteId); }
    // Reveals the next stretch of a long note (NoteText::revealStep more), or
    // collapses it again; kept per note while the list lives.
    Q_INVOKABLE void showMore(qint64 noteId);
    Q_INVOKABLE void showLess(qint64 noteId);
    // Labels depend on the stacks and on whether the timeline is shown.
    void setStacks(const QList<NoteStack> &stacks, bool timelineShown);

    const QList<Note> &notes() const { return m_rows; }
    Note noteAt(int row) const { return m_rows.value(row); }
    // The row that shows the note, or -1.
    int rowOf(qint64 noteId) const;
    // The note as this list last received it, when the list holds it; its
    // content is null when the list has not read its text.
    std::optional<Note> noteById(qint64 noteId) const;

    // Texts asked for around a row that lacks one, and how far ahead of the
    // rows being drawn they are asked for.
    static constexpr int kTextWindow = 200;
    static constexpr int kTextLookAhead = 100;
    // Beyond this many texts, those far from the rows last drawn are let go.
    static constexpr qsizetype kTextsKept = 3000;

Q_SIGNALS:
    void countChanged();

private:
    // A held text with what the bubble needs of it, worked out once when it
    // arrives: a long note's are costly to find again on every draw.
    struct HeldText {
        QString text;
        QString collapsed;
        QString link;
        bool hasText = false;
        bool isLong = false;
        bool collapsedHasLongRun = false;
    };
    static HeldText hold(QString text);

    QString stackLabel(const Note &note) const;
    static QHash<qint64, int> repliesIn(const QList<Note> &notes);
    void takeTexts(const NoteListing &listing);
    const HeldText *textOf(int row) const;
    void askForTextsNear(int row) const;
    void letFarTextsGo();
    void refreshHeldTexts(const NoteListing &listing);

    QHash<qint64, QString> m_stackNames;
    QHash<qint64, int> m_replies;
    // How much of each expanded note is shown, in code units.
    QHash<qint64, qsizetype> m_revealed;
    bool m_timelineShown = true;

    // The texts read so far, by note id; asked for as rows are drawn.
    QHash<qint64, HeldText> m_texts;
    TextSource m_textSource;
    mutable QSet<qint64> m_asked;
    mutable int m_lastDrawnRow = 0;
};

} // namespace quillery
