// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/onboarding/starter_content.h"

#include "data/local/app_database.h"

#include <QCoreApplication>
#include <QPointer>

namespace quillery {

QString starterStackName()
{
    //: The stack a first start makes; the welcome note names it too.
    return QCoreApplication::translate("Onboarding", "Quick ideas");
}

QString welcomeNoteText()
{
    const QString text = QCoreApplication::translate("Onboarding",
        "Welcome to Quillery! We set up a starter stack called \"%1\" to help you stay organized.\n"
        "\n"
        "• Capture a thought below to add it to your timeline.\n"
        "• Open the menu to explore stacks and move notes around.\n");
    return text.arg(starterStackName()).trimmed();
}

QCoro::Task<> ensureStarterContent(AppDatabase *database)
{
    // The pointer must not be null on entry. It is tested again after awaits because the database
    // may be destroyed meanwhile; an exception goes to the caller and ends the remaining steps.
    QPointer<AppDatabase> store(database);
    auto checkingStacks = store->hasAnyStacks();
    const bool hasStacks = co_await checkingStacks;
    if (!hasStacks && store) {
        auto creating = store->createStack(starterStackName());
        co_await creating;
    }
    if (!store)
        co_return;
    auto checkingNotes = store->hasAnyNotes();
    const bool hasNotes = co_await checkingNotes;
    if (!hasNotes && store) {
        auto adding = store->addNote(welcomeNoteText());
        co_await adding;
    }
}

} // namespace quillery
