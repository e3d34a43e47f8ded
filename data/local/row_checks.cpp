// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/local/row_checks.h"

#include "data/local/invalid_data_error.h"

#include <QCoreApplication>

namespace quillery {

// Gathers the failed checks on a partial row and turns them into one InvalidDataError. The check
// methods record a line through fail() and return normally, so a caller runs them all and then
// calls raise(), which throws only if something was recorded. The table name is kept as a pointer,
// so it must outlive the object.
RowChecks::RowChecks(const char *table)
    : m_table(table)
{
}

QString RowChecks::notNullable()
{
    return QStringLiteral(
        "This column is not nullable and doesn't have a default value. Null fields thus can't be inserted.");
}

QString RowChecks::requiredMissing()
{
    return QStringLiteral("This value was required, but isn't present");
}

void RowChecks::length(
    const char *field, const Value<QString> &value, qsizetype minimum, qsizetype maximum, const QString &shownAs)
{
    if (!value.value())
        return;
    const qsizetype size = value.value()->size();
    if (size < minimum) {
        fail(field, QStringLiteral("Must at least be %1 characters long.").arg(minimum), ErrorKind::FieldEmpty,
            shownAs.isEmpty() ? QString() : QCoreApplication::translate("Store", "%1 cannot be empty.").arg(shownAs));
    } else if (size > maximum) {
        fail(field, QStringLiteral("Must at most be %1 characters long.").arg(maximum), ErrorKind::FieldTooLong,
            shownAs.isEmpty()
                ? QString()
                : QCoreApplication::translate("Store", "%1 can be at most %2 characters.").arg(shownAs).arg(maximum));
    }
}

void RowChecks::fail(const char *field, const QString &message, ErrorKind kind, const QString &userText)
{
    const QString qualified = QLatin1String(m_table) + QLatin1Char('.') + QLatin1String(field);
    if (m_lines.isEmpty())
        m_firstField = qualified;
    if (kind != ErrorKind::InvalidRow && !m_lengthKind) {
        m_lengthKind = kind;
        m_lengthField = qualified;
        m_lengthUserText = userText;
    }
    m_lines.append(QStringLiteral("• %1: %2\n").arg(QLatin1String(field), message));
}

void RowChecks::raise(const QString &description) const
{
    if (m_lines.isEmpty())
        return;
    const std::string message = (QStringLiteral("Sorry, ") + description
        + QStringLiteral(" cannot be used for that because: \n") + m_lines.join(QString()))
                                    .toStdString();
    if (m_lengthKind)
        throw InvalidDataError(*m_lengthKind, message, m_lengthField, m_lengthUserText);
    throw InvalidDataError(ErrorKind::InvalidRow, message, m_firstField);
}

} // namespace quillery
