// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/app_export.h"

#include <QAbstractListModel>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quillery {

// The behaviour shared by every dialog card: it yields exactly one result.
// Close and Cancel shrink the card first (the QML runs the animation and
// reports its end); the primary action taps and finishes at once; the
// backdrop and Escape dismiss at once with no result.
class APP_EXPORT DialogCardState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool shrinking READ isShrinking NOTIFY shrinkingChanged)
    Q_PROPERTY(bool done READ isDone NOTIFY finished)

public:
    static constexpr int animationMs = 300;

    using QObject::QObject;

    bool isShrinking() const { return m_shrinking; }
    bool isDone() const { return m_done; }

    // The header cross and Cancel of input dialogs: shrink, then no result.
    Q_INVOKABLE void close();
    // The header cross and Cancel of confirmations: shrink, then false.
    Q_INVOKABLE void cancel();
    // A primary action: haptic tap, then the result at once.
    Q_INVOKABLE void accept(const QVariant &result);
    // The backdrop or Escape: no result, at once. During a shrink the result
    // the shrink would have given is delivered now.
    Q_INVOKABLE void dismiss();
    Q_INVOKABLE void shrinkFinished();

Q_SIGNALS:
    void shrinkRequested();
    void shrinkingChanged();
    void finished(const QVariant &result);

private:
    void startShrink(const QVariant &result);
    void finish(const QVariant &result);

    bool m_shrinking = false;
    bool m_done = false;
    QVariant m_pendingResult;
};

// New Stack and Rename Stack: the name field and whether its text may be
// submitted. Without a current name (a new stack) any text that is not blank
// will do; a rename also needs a name that differs from the stored one.
class APP_EXPORT StackNameDialogState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QVariant currentName READ currentName WRITE setCurrentName NOTIFY textChanged)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY textChanged)
    Q_PROPERTY(QString trimmedText READ trimmedText NOTIFY textChanged)

public:
    using QObject::QObject;

    QString text() const { return m_text; }
    void setText(const QString &text);
    QVariant currentName() const;
    void setCurrentName(const QVariant &name);
    QString trimmedText() const { return m_text.trimmed(); }
    bool canSubmit() const;

Q_SIGNALS:
    void textChanged();

private:
    QString m_text;
    std::optional<QString> m_currentName;
};

// The note editor: the edited text, the attachment the note carries and
// whether it is marked for removal.
class APP_EXPORT NoteEditorState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString attachmentType READ attachmentType WRITE setAttachmentType NOTIFY attachmentChanged)
    Q_PROPERTY(QString attachmentPath READ attachmentPath WRITE setAttachmentPath NOTIFY attachmentChanged)
    Q_PROPERTY(bool hasAttachment READ hasAttachment NOTIFY attachmentChanged)
    Q_PROPERTY(QString mediaKind READ mediaKind NOTIFY attachmentChanged)
    Q_PROPERTY(QString kindLabel READ kindLabel NOTIFY attachmentChanged)
    Q_PROPERTY(bool removeAttachment READ removeAttachment NOTIFY removeAttachmentChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY canSaveChanged)

public:
    using QObject::QObject;

    QString text() const { return m_text; }
    void setText(const QString &text);
    QString attachmentType() const { return m_attachmentType; }
    void setAttachmentType(const QString &type);
    QString attachmentPath() const { return m_attachmentPath; }
    void setAttachmentPath(const QString &path);
    bool hasAttachment() const { return !m_attachmentType.isEmpty() && !m_attachmentPath.isEmpty(); }
    // "image" or "audio" when the kind has a media view, otherwise empty.
    QString mediaKind() const;
    QString kindLabel() const;
    bool removeAttachment() const { return m_removeAttachment; }
    bool canSave() const;

    Q_INVOKABLE void toggleAttachmentRemoval();
    // {content: trimmed text, removeAttachment}
    Q_INVOKABLE QVariantMap result() const;

Q_SIGNALS:
    void textChanged();
    void attachmentChanged();
    void removeAttachmentChanged();
    void canSaveChanged();

private:
    void updateCanSave();

    QString m_text;
    QString m_attachmentType;
    QString m_attachmentPath;
    bool m_removeAttachment = false;
    bool m_canSave = false;
};

// The rows of the stack picker: Timeline, a divider when there are stacks,
// one row per stack, a divider, and Create New Stack.
class APP_EXPORT StackPickerModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        KindRole = Qt::UserRole + 1, // "timeline", "divider", "stack" or "create"
        LabelRole,
        IconRole,      // icon name, empty for dividers
        IsCurrentRole, // where the note is now
        IsAccentRole,  // Create New Stack
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // `stacks` as the presenter passes them: maps with "id" and "name".
    Q_INVOKABLE void load(const QVariantList &stacks, const QVariant &currentStackId);
    // The selection a click on the row yields, or null for a divider.
    Q_INVOKABLE QVariant selectionAt(int row) const;

Q_SIGNALS:
    void countChanged();

private:
    struct Row {
        QString kind;
        QString label;
        QString icon;
        std::optional<qint64> stackId;
        bool isCurrent = false;
    };
    QList<Row> m_rows;
};

} // namespace quillery
