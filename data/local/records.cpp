// SPDX-License-Identifier: GPL-3.0-or-later
#include "records.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTimeZone>

namespace quillery {

using json = nlohmann::ordered_json;

// Converts note and stack records to and from JSON, converts their times, and checks partial rows
// before they are written. JSON comes in through fromJson(), whose helpers stop at the first unfit
// field with a JsonFormatError; date texts among it go through parseIso8601(). The companions'
// validate() works the other way: it gathers its failures in a CheckFailures and reports them
// together in one InvalidDataError.
QString attachmentTypeName(NoteAttachmentType type)
{
    return type == NoteAttachmentType::image ? QStringLiteral("image") : QStringLiteral("audio");
}

// Compares case-sensitively; a name other than these two gives nullopt, not a default type.
std::optional<NoteAttachmentType> attachmentTypeFromName(const QString &name)
{
    if (name == QLatin1String("image"))
        return NoteAttachmentType::image;
    if (name == QLatin1String("audio"))
        return NoteAttachmentType::audio;
    return std::nullopt;
}

namespace {

// Rounds down, where C++ division rounds toward zero. For -1500 and 1000 the quotient is -1 with
// remainder -500; the signs differ, so it drops to -2. An exact -2000 stays -2. The divisor must
// not be zero.
qint64 floorDiv(qint64 value, qint64 divisor)
{
    qint64 quotient = value / divisor;
    if ((value % divisor != 0) && ((value < 0) != (divisor < 0)))
        --quotient;
    return quotient;
}

} // namespace

// Rounding down keeps times before 1970 in step with later ones: 1999 ms gives second 1, and -1 ms
// gives second -1 instead of 0.
qint64 toStoredSeconds(const QDateTime &dateTime)
{
    return floorDiv(dateTime.toMSecsSinceEpoch(), 1000);
}

// The milliseconds dropped by toStoredSeconds() do not come back, so a time that went through both
// is a whole second.
QDateTime fromStoredSeconds(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime);
}

// Returns a local date-time, or nullopt for text that does not fit. Text without a zone is read as
// local time; with a zone it is converted, so 10:00+02:00 is taken as 08:00 UTC.
std::optional<QDateTime> parseIso8601(const QString &input)
{
    // date, then optional [T or space] hh:mm[:ss[.fraction]], then optional Z or ±hh[:mm]
    static const QRegularExpression pattern(QStringLiteral(
        R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d)(?:[T ](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)?\s*(Z|z|[+-]\d\d(?::?\d\d)?)?$)"));
    const QRegularExpressionMatch match = pattern.match(input.trimmed());
    if (!match.hasMatch())
        return std::nullopt;

    // The pattern only counts digits, so a date such as 30 February gets this far and is refused
    // by isValid().
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    if (!date.isValid())
        return std::nullopt;
    // Parts left out count as zero, which makes a bare date mean its midnight.
    const int hour = match.captured(4).isEmpty() ? 0 : match.captured(4).toInt();
    const int minute = match.captured(5).isEmpty() ? 0 : match.captured(5).toInt();
    const int second = match.captured(6).isEmpty() ? 0 : match.captured(6).toInt();
    int millisecond = 0;
    // Padding and then cutting gives exactly three digits: "5" becomes "500", thus 500 ms, and
    // "123456" becomes 123 ms. Further digits are cut off, not rounded.
    if (!match.captured(7).isEmpty())
        millisecond = (match.captured(7) + QStringLiteral("00")).left(3).toInt();
    if (hour > 24 || minute > 59 || second > 59)
        return std::nullopt;

    // 24:00 is the midnight that ends the day.
    const bool endOfDay = hour == 24;
    if (endOfDay && (minute || second || millisecond))
        return std::nullopt;
    // QTime has no hour 24, so the end of the day is built as 00:00 of the same date and moved on
    // by a day further down.
    const QTime time(endOfDay ? 0 : hour, minute, second, millisecond);

    const QString zone = match.captured(8);
    QDateTime result;
    if (zone.isEmpty()) {
        result = QDateTime(date, time, Qt::LocalTime);
    } else if (zone.compare(QLatin1String("Z"), Qt::CaseInsensitive) == 0) {
        result = QDateTime(date, time, Qt::UTC).toLocalTime();
    } else {
        const int sign = zone.startsWith(QLatin1Char('-')) ? -1 : 1;
        // Without the colon, "+05:30" and "+0530" both leave "0530": 5 hours and 30 minutes, an
        // offset of 19800 seconds. "+05" leaves two digits and zero minutes.
        const QString digits = zone.mid(1).remove(QLatin1Char(':'));
        const int offsetHours = digits.left(2).toInt();
        const int offsetMinutes = digits.size() > 2 ? digits.mid(2, 2).toInt() : 0;
        if (offsetMinutes > 59)
            return std::nullopt;
        result = QDateTime(date, time, Qt::OffsetFromUTC, sign * (offsetHours * 3600 + offsetMinutes * 60)).toLocalTime();
    }
    // For 2024-01-31T24:00 the result so far is 00:00 on 31 January; the added day makes it 00:00
    // on 1 February.
    if (endOfDay)
        result = result.addDays(1);
    if (!result.isValid())
        return std::nullopt;
    return result;
}

namespace {

// Treats null like a missing key. The result refers into `object` and is valid only as long as
// that is.
const json &requiredKey(const json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        throw JsonFormatError(std::string("The key \"") + key + "\" is required.");
    return *it;
}

qint64 readInteger(const json &value, const char *key)
{
    // A number written as 3.0 is parsed as floating point and fails here, though its value is
    // whole.
    if (!value.is_number_integer())
        throw JsonFormatError(std::string("The value of \"") + key + "\" must be an integer.");
    return value.get<qint64>();
}

QString readText(const json &value, const char *key)
{
    if (!value.is_string())
        throw JsonFormatError(std::string("The value of \"") + key + "\" must be a string.");
    return QString::fromStdString(value.get<std::string>());
}

// Only a missing or null key gives nullopt; a value of another type throws from readInteger().
std::optional<qint64> optionalInteger(const json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return std::nullopt;
    return readInteger(*it, key);
}

std::optional<QString> optionalText(const json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return std::nullopt;
    return readText(*it, key);
}

// Integers are milliseconds since the epoch, the form toJson() writes; other values are parsed as
// text.
QDateTime readDateTime(const json &object, const char *key)
{
    const json &value = requiredKey(object, key);
    if (value.is_number_integer())
        return QDateTime::fromMSecsSinceEpoch(value.get<qint64>(), Qt::LocalTime);
    // Values that are not strings are dumped to JSON text, so they take the same path and can be
    // quoted in the error.
    const QString text = value.is_string() ? QString::fromStdString(value.get<std::string>())
                                           : QString::fromStdString(value.dump());
    if (const auto parsed = parseIso8601(text))
        return *parsed;
    throw JsonFormatError(std::string("The value of \"") + key + "\" is not a date-time: " + text.toStdString());
}

json jsonOf(const std::optional<QString> &value)
{
    // Writes null instead of leaving the key out, so a record has the same keys whatever is set.
    return value ? json(value->toStdString()) : json(nullptr);
}

json jsonOf(const std::optional<qint64> &value)
{
    return value ? json(*value) : json(nullptr);
}

void requireObject(const json &value)
{
    if (!value.is_object())
        throw JsonFormatError("A record must be a JSON object.");
}

} // namespace

// The JSON type keeps insertion order, so the order of these assignments is the order of the keys
// in the output.
json Note::toJson() const
{
    json object;
    object["id"] = id;
    object["content"] = content.toStdString();
    object["createdAt"] = createdAtMs;
    object["attachmentType"] = jsonOf(attachmentType);
    object["attachmentPath"] = jsonOf(attachmentPath);
    object["attachmentDurationMs"] = jsonOf(attachmentDurationMs);
    object["stackId"] = jsonOf(stackId);
    object["replyToId"] = jsonOf(replyToId);
    return object;
}

// A missing id, content or createdAt throws, whereas the other fields become unset. The attachment
// type stays text and is not compared with the known names.
Note Note::fromJson(const json &object)
{
    requireObject(object);
    Note note;
    note.id = readInteger(requiredKey(object, "id"), "id");
    note.content = readText(requiredKey(object, "content"), "content");
    note.setCreatedAt(readDateTime(object, "createdAt"));
    note.attachmentType = optionalText(object, "attachmentType");
    note.attachmentPath = optionalText(object, "attachmentPath");
    note.attachmentDurationMs = optionalInteger(object, "attachmentDurationMs");
    note.stackId = optionalInteger(object, "stackId");
    note.replyToId = optionalInteger(object, "replyToId");
    return note;
}

json NoteStack::toJson() const
{
    json object;
    object["id"] = id;
    object["name"] = name.toStdString();
    object["createdAt"] = createdAtMs;
    return object;
}

NoteStack NoteStack::fromJson(const json &object)
{
    requireObject(object);
    NoteStack stack;
    stack.id = readInteger(requiredKey(object, "id"), "id");
    stack.name = readText(requiredKey(object, "name"), "name");
    stack.setCreatedAt(readDateTime(object, "createdAt"));
    return stack;
}

namespace {

const QString kNotNullable = QStringLiteral(
    "This column is not nullable and doesn't have a default value. Null fields thus can't be inserted.");
const QString kRequired = QStringLiteral("This value was required, but isn't present");

// Gathers failed checks without throwing, one line for each, in the order the checks were made.
// Only raise() throws, so it has to come after the last check.
struct CheckFailures {
    QStringList lines;

    template <class T>
    void notNull(const char *field, const Value<T> &value)
    {
        if (value.isNull())
            add(field, kNotNullable);
    }
    template <class T>
    void required(const char *field, const Value<T> &value, bool isInsert)
    {
        // Leaving a column out matters only for an insert; otherwise an absent value passes.
        if (isInsert && !value.isPresent())
            add(field, kRequired);
    }
    void add(const char *field, const QString &message)
    {
        lines.append(QStringLiteral("• %1: %2\n").arg(QLatin1String(field), message));
    }
    void raise(const QString &description) const
    {
        // With no failures this returns normally, which is how validate() signals a row that
        // passed.
        if (lines.isEmpty())
            return;
        throw InvalidDataError(
            (QStringLiteral("Sorry, ") + description + QStringLiteral(" cannot be used for that because: \n")
             + lines.join(QString()))
                .toStdString());
    }
};

// Keeps absent, null and set values apart in the text. An absent value is tested first, before
// value() is looked at.
template <class T>
QString describe(const Value<T> &value)
{
    if (!value.isPresent())
        return QStringLiteral("Value.absent()");
    if (!value.value())
        return QStringLiteral("Value(null)");
    const auto &inner = *value.value();
    // The choice is made at compile time because toString(Qt::ISODateWithMs) would not compile for
    // an integer.
    if constexpr (std::is_same_v<T, QString>)
        return QStringLiteral("Value(%1)").arg(inner);
    else if constexpr (std::is_same_v<T, QDateTime>)
        return QStringLiteral("Value(%1)").arg(inner.toString(Qt::ISODateWithMs));
    else
        return QStringLiteral("Value(%1)").arg(inner);
}

} // namespace

// Content is the one value a caller must give; id is left absent.
NotesCompanion NotesCompanion::insert(QString content, Value<QDateTime> createdAt, Value<QString> attachmentType,
                                      Value<QString> attachmentPath, Value<qint64> attachmentDurationMs,
                                      Value<qint64> stackId, Value<qint64> replyToId)
{
    NotesCompanion row;
    row.content = std::move(content);
    row.createdAt = std::move(createdAt);
    row.attachmentType = std::move(attachmentType);
    row.attachmentPath = std::move(attachmentPath);
    row.attachmentDurationMs = attachmentDurationMs;
    row.stackId = stackId;
    row.replyToId = replyToId;
    return row;
}

// The attachment columns, stackId and replyToId may be null and so are not checked. Content is
// checked for null and for presence, but not for length.
void NotesCompanion::validate(bool isInsert) const
{
    CheckFailures failures;
    failures.notNull("id", id);
    failures.notNull("content", content);
    failures.required("content", content, isInsert);
    failures.notNull("createdAt", createdAt);
    failures.raise(description());
}

QString NotesCompanion::description() const
{
    // All values go in with one arg() call: chained calls would also replace a "%2" that happened
    // to be in the note's own text.
    return QStringLiteral("NotesCompanion(id: %1, content: %2, createdAt: %3, attachmentType: %4, attachmentPath: %5, "
                          "attachmentDurationMs: %6, stackId: %7, replyToId: %8)")
        .arg(describe(id), describe(content), describe(createdAt), describe(attachmentType), describe(attachmentPath),
             describe(attachmentDurationMs), describe(stackId), describe(replyToId));
}

StacksCompanion StacksCompanion::insert(QString name, Value<QDateTime> createdAt)
{
    StacksCompanion row;
    row.name = std::move(name);
    row.createdAt = std::move(createdAt);
    return row;
}

// Unlike a note's content, a stack's name is also held to a length of 1 to 80.
void StacksCompanion::validate(bool isInsert) const
{
    CheckFailures failures;
    failures.notNull("id", id);
    failures.notNull("name", name);
    failures.required("name", name, isInsert);
    // Without a text there is nothing to measure, so an update that leaves the name alone is not
    // reported as too short.
    if (name.value()) {
        // QString counts UTF-16 units, so many emoji count as two. A name of 80 units passes, one
        // of 81 fails, and a lone space passes because nothing is trimmed.
        const qsizetype length = name.value()->size();
        if (length < 1)
            failures.add("name", QStringLiteral("Must at least be 1 characters long."));
        else if (length > 80)
            failures.add("name", QStringLiteral("Must at most be 80 characters long."));
    }
    failures.notNull("createdAt", createdAt);
    failures.raise(description());
}

// The text that opens the error message, with absent and null fields shown as such.
QString StacksCompanion::description() const
{
    return QStringLiteral("StacksCompanion(id: %1, name: %2, createdAt: %3)")
        .arg(describe(id), describe(name), describe(createdAt));
}

} // namespace quillery
