// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/local/value.h"
#include "platform/app_error.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <type_traits>

namespace quillery {

// The checks a partial row passes before it is written. Every failure is
// listed in the message; the error's kind is that of the first check on a
// text's length, or InvalidRow when only other checks failed.
class RowChecks {
public:
    // `table` prefixes the field names the error reports ("stacks.name").
    explicit RowChecks(const char *table);

    template <class T>
    void notNull(const char *field, const Value<T> &value)
    {
        if (value.isNull())
            fail(field, notNullable(), ErrorKind::InvalidRow);
    }
    template <class T>
    void required(const char *field, const Value<T> &value, bool isInsert)
    {
        if (isInsert && !value.isPresent())
            fail(field, requiredMissing(), ErrorKind::InvalidRow);
    }
    // A present text between `minimum` and `maximum` UTF-16 code units.
    // `shownAs` names the field for the user ("Stack names"): the error then
    // tells its rule in words. Without it the user hears a generic message.
    void length(const char *field, const Value<QString> &value, qsizetype minimum, qsizetype maximum,
        const QString &shownAs = {});

    // Throws InvalidDataError when any check failed.
    void raise(const QString &description) const;

private:
    static QString notNullable();
    static QString requiredMissing();
    void fail(const char *field, const QString &message, ErrorKind kind, const QString &userText = {});

    const char *m_table;
    QStringList m_lines;
    std::optional<ErrorKind> m_lengthKind;
    QString m_lengthField;
    QString m_lengthUserText;
    QString m_firstField;
};

// A field's value as a row's description shows it.
template <class T>
QString describe(const Value<T> &value)
{
    if (!value.isPresent())
        return QStringLiteral("Value.absent()");
    if (!value.value())
        return QStringLiteral("Value(null)");
    const auto &inner = *value.value();
    if constexpr (std::is_same_v<T, QString>)
        return QStringLiteral("Value(%1)").arg(inner);
    else if constexpr (std::is_same_v<T, QDateTime>)
        return QStringLiteral("Value(%1)").arg(inner.toString(Qt::ISODateWithMs));
    else
        return QStringLiteral("Value(%1)").arg(inner);
}

} // namespace quillery
