// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/notes/model/note_draft.h"
#include "features/notes/views/draft_receiver.h"
#include "platform/app_export.h"

#include <QAbstractListModel>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

namespace quillery {

// The drafts a composer has sent and its receiver has not yet stored, oldest
// first. Each goes to the receiver the moment it is sent; the store keeps the
// order it was called in, so a burst arrives in the order it was typed. One
// that is still on its way after a moment (another program holds the file,
// the start's check is running) is shown as waiting; one the receiver could
// not store stays, marked, until the user takes it back or sends it again, so
// no text is dropped in silence.
class APP_EXPORT DraftOutbox : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each composer has its own.")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    Q_PROPERTY(bool hasShown READ hasShown NOTIFY hasShownChanged)

public:
    enum Role {
        DraftIdRole = Qt::UserRole + 1, // integer, unique for the outbox
        TextRole, // the draft's text as sent (trimmed; may be empty with an attachment)
        AttachmentTypeRole, // AttachmentType.Image or .Audio, or -1 for none
        AttachmentPathRole, // absolute path or empty
        ShownRole, // drawn: waiting longer than waitShownAfterMs, or failed
        FailedRole, // the receiver could not store it
    };
    Q_ENUM(Role)

    // A write that takes longer than this is drawn as waiting; quicker ones
    // never flash up.
    static constexpr int waitShownAfterMs = 250;

    explicit DraftOutbox(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setReceiver(DraftReceiver *receiver) { m_receiver = receiver; }

    // Hands the draft to the receiver now.
    void send(NoteDraft draft);
    // Drafts on their way (not failed ones).
    int sending() const { return m_sending; }
    bool hasShown() const;
    // A failed draft, sent again.
    Q_INVOKABLE void retry(quint64 draftId);
    // Takes a failed draft out; nullopt for an id that is not a failed draft.
    std::optional<NoteDraft> take(quint64 draftId);
    QList<quint64> failedIds() const;
    bool hasAttachment(quint64 draftId) const;

Q_SIGNALS:
    void countChanged();
    void hasShownChanged();
    // A draft could not be stored; it stays here, failed, until taken.
    void failed(quint64 draftId);
    // The number of drafts on their way changed.
    void sendingChanged();

private:
    struct Entry {
        quint64 id;
        NoteDraft draft;
        QElapsedTimer since;
        bool shown = false;
        bool failed = false;
    };
    int rowOf(quint64 draftId) const;
    QCoro::Task<> deliver(quint64 draftId, NoteDraft draft);
    void showWaiting();
    void setRow(int row, bool shown, bool failedNow);
    void remove(int row);

    QPointer<DraftReceiver> m_receiver;
    QList<Entry> m_entries;
    quint64 m_nextId = 1;
    int m_sending = 0;
    // Due when the oldest unshown draft has waited long enough.
    QTimer m_showTimer;
};

} // namespace quillery
