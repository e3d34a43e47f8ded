// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quillery {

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

} // namespace quillery
