// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/local/app_database.h"
#include "data/local/listed_note.h"
#include "data/local/note_scope.h"
#include "data/local/note_stack.h"
#include "data/local/store_changes.h"
#include "platform/app_export.h"
#include "platform/pending_answer.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quillery {

// The notes of one list (the timeline, a stack, a note's replies) in the
// list's order: row 0 is the newest note, the bubble at the bottom (or a
// thread's oldest reply). The model has a row for every note of the list but
// holds only a window of them, read as the rows come near the screen: next
// to the window by its edge's key, anywhere else (the scroll bar dragged to
// the top) by the row's place. Rows outside the window draw as empty until
// theirs arrive. The store's changes reach the rows they touch: a new note
// is one row inserted, an edit one row changed.
class APP_EXPORT NoteListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the page that shows the notes.")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        NoteIdRole = Qt::UserRole + 1, // integer; 0 for a row not read yet
        ContentRole, // text as read (a very long one's first ListedNote::textLimit characters)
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
        ReplyCountRole, // integer: the note's replies
        HasLongRunRole, // a run without white space too long to wrap at word boundaries
        PartsRole, // list of NotePart kinds the bubble draws, top to bottom
        LoadedRole, // whether the row's note has been read
        RichTextRole, // the shown text's formatting as rich text, or empty for plain text
        SpokenTextRole, // the shown text as a screen reader hears it: without its marks
        TaskItemsRole, // list of {text, done}: the shown text's task items, in order
    };
    Q_ENUM(Role)

    // One read brings this many rows; the model keeps at most `keptRows`,
    // and reads on when a drawn row is this close to the window's edge.
    static constexpr int pageSize = 100;
    static constexpr int keptRows = 800;
    static constexpr int prefetchDistance = 40;

    explicit NoteListModel(QObject *parent = nullptr);
    ~NoteListModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The scope's notes from `database`, following its writes. What is shown
    // stays until the new list's first window has arrived; then the model is
    // the new list, at its first row. Returns once it is (or once a later
    // show took over).
    QCoro::Task<> show(AppDatabase *database, NoteScope scope);
    std::optional<NoteScope> scope() const { return m_scope; }
    // Returns once every read the model has under way is done and every
    // change it was told of is shown.
    QCoro::Task<> awaitSettled();

    // Rows of the window.
    bool isLoaded(int row) const { return row >= m_start && row < m_start + int(m_rows.size()); }
    qsizetype loadedRows() const { return m_rows.size(); }
    Note noteAt(int row) const;
    // The row that shows the note, when the window holds it; -1 otherwise.
    int rowOf(qint64 noteId) const;
    std::optional<ListedNote> noteById(qint64 noteId) const;

    // Reveals the next stretch of a long note (NoteText::revealStep more), or
    // collapses it again; kept per note while the model lives.
    Q_INVOKABLE void showMore(qint64 noteId);
    Q_INVOKABLE void showLess(qint64 noteId);
    // Labels depend on the stacks and on whether the timeline is shown.
    void setStacks(const QList<NoteStack> &stacks, bool timelineShown);

Q_SIGNALS:
    void countChanged();
    // A read or a change is done, and no other is under way.
    void settled();

private:
    // What a bubble needs of a note's text, worked out once when it arrives:
    // a long note's are costly to find again on every draw.
    struct HeldText {
        QString collapsed;
        QString link;
        bool hasText = false;
        bool isLong = false;
        bool collapsedHasLongRun = false;
    };
    struct Row {
        ListedNote listed;
        HeldText held;
    };
    static Row rowFrom(ListedNote listed);

    // Rows this list's order puts first: a before b.
    bool comesBefore(NoteKey a, NoteKey b) const;
    int windowEnd() const { return m_start + int(m_rows.size()); }
    int indexInWindow(qint64 noteId) const;
    void emitRowsChanged(int first, int last, const QList<int> &roles = {});

    // Reads the window around a row asked for that it does not hold, or next
    // to it when a row near its edge is drawn; one read at a time, the
    // newest wish first.
    void want(int row) const;
    QCoro::Task<> readWanted();
    void trimAround(int row);
    QCoro::Task<> readCount(quint64 generation);
    void setCount(qint64 count);

    void apply(const StoreChanges &changes);
    void removeWindowRow(int index);
    // Notes of the list, each at its place: in the window when it falls
    // within or beside it at the list's end, as a row still to read
    // otherwise. Neighbours go in together, so that a sync's batch reaches
    // the views as a few runs of rows and not one insert per note.
    bool insertByKey(QList<ListedNote> notes);
    // The row a view last asked for: what it shows, kept when a batch has
    // made the window too long.
    mutable int m_lastAsked = 0;
    // A note of the list gone from outside the window.
    bool removeOutside(NoteKey key);
    QCoro::Task<> refreshRows(QList<qint64> ids, quint64 generation);
    // Reads the window again where it is, and the length, and shows both.
    QCoro::Task<> reload(quint64 generation);
    QCoro::Task<> readFullText(qint64 noteId, quint64 generation);

    void busy() { ++m_busy; }
    void done();
    // Counts the model busy from its making to the end of the coroutine
    // that holds it, however that coroutine ends (a model gone meanwhile
    // is left alone).
    class Busy {
    public:
        explicit Busy(NoteListModel *model)
            : m_model(model)
        {
            model->busy();
        }
        ~Busy()
        {
            if (m_model)
                m_model->done();
        }
        Busy(const Busy &) = delete;
        Busy &operator=(const Busy &) = delete;

    private:
        QPointer<NoteListModel> m_model;
    };

    QString stackLabel(const Note &note) const;

    QPointer<AppDatabase> m_database;
    QMetaObject::Connection m_changes;
    std::optional<NoteScope> m_scope;
    // A new list or a reload makes every read of the old one stale.
    quint64 m_generation = 0;
    int m_count = 0;
    bool m_countKnown = false;
    // The window: rows [m_start, m_start + m_rows.size()).
    int m_start = 0;
    QList<Row> m_rows;
    mutable QHash<qint64, int> m_index;
    mutable bool m_indexStale = true;

    mutable int m_wanted = -1;
    mutable bool m_readScheduled = false;
    bool m_reading = false;
    int m_busy = 0;
    QList<PendingAnswer> m_settleWaits;

    QHash<qint64, QString> m_stackNames;
    bool m_timelineShown = true;
    // How much of each expanded note is shown, in code units, and the whole
    // texts of notes too long to be read with their window.
    QHash<qint64, qsizetype> m_revealed;
    QHash<qint64, QString> m_fullTexts;

    // The formatting of the notes drawn lately, by note, with the text it
    // was made from: read once per text, not on every draw.
    struct Markup {
        QString source;
        QString rich;
        QString spoken;
        QVariantList tasks;
    };
    const Markup &markupOf(qint64 noteId, const QString &shown) const;
    QString shownTextOf(const Row &entry) const;
    mutable QHash<qint64, Markup> m_markup;
};

} // namespace quillery
