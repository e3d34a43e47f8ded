// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/quick_capture.h"

#include "chrome/user_message.h"
#include "data/local/app_database.h"
#include "features/notes/views/note_input_state.h"
#include "platform/app_error.h"

#include <QCoreApplication>
#include <QLocale>

namespace quillery {

std::optional<QString> capture::refusal(const QString &text)
{
    const QString note = text.trimmed();
    if (note.isEmpty())
        return QCoreApplication::translate("Capture", "There is nothing to store: the note is empty.");
    if (note.size() > NoteInputState::maxLength)
        return NoteInputState::tooLongMessage(note.size());
    return std::nullopt;
}

QCoro::Task<qint64> capture::store(AppDatabase &database, QString text)
{
    if (const auto reason = refusal(text))
        throw AppError(
            text.trimmed().isEmpty() ? ErrorKind::FieldEmpty : ErrorKind::FieldTooLong, reason->toStdString());
    auto adding = database.addNote(text.trimmed());
    co_return co_await adding;
}

std::optional<QString> capture::storeWithoutWindow(std::shared_ptr<Directories> directories, const QString &text)
{
    if (const auto reason = refusal(text))
        return reason;
    try {
        AppDatabase database(AppDatabase::connectionIn(std::move(directories)));
        auto storing = store(database, text);
        QCoro::waitFor(storing);
        return std::nullopt;
    } catch (const AppError &error) {
        return userMessageFor(error) + QStringLiteral(" (") + QString::fromUtf8(error.what()) + QLatin1Char(')');
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
}

} // namespace quillery
