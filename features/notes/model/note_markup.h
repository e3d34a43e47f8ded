// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

class QTextDocument;

namespace quillery {

// A note's text is its source, kept as typed; bubbles draw the Markdown in
// it (Qt's own reader, md4c): emphasis, strong, strikethrough, code, links,
// lists, quotes, headings and task items. Raw HTML stays text, and no
// picture is ever read from a link. A line break typed is a line break, as
// in a chat, not the space Markdown makes of it.
class APP_EXPORT NoteMarkup {
public:
    // The scheme of the links that tick a task item: "task:<n>", the n-th
    // of the note, counted from 0.
    static constexpr const char *taskScheme = "task";

    // Whether the text holds any of the marks Markdown uses: a plain note
    // skips the reader altogether.
    static bool mayBeFormatted(QStringView text);

    // The rich text a bubble draws (Qt's rich-text subset, colours left to
    // the bubble); empty when the text holds no formatting.
    static QString richText(const QString &source);

    // What a screen reader hears and a search snippet shows: the words
    // without their marks, a task item said as done or not.
    static QString plainText(const QString &source);

    // The task items of the text, in order: their words and whether they are ticked.
    struct Task {
        QString text;
        bool done = false;
    };
    static QList<Task> tasks(const QString &source);

    // All three at once, from one reading of the text: what a list draws.
    struct Reading {
        QString rich;
        QString spoken;
        QList<Task> tasks;
    };
    static Reading read(const QString &source);

    // The source with the task item `index` ticked, or unticked when it was:
    // that one line changes and nothing else. Nothing when there is no such item.
    static std::optional<QString> toggledTask(const QString &source, int index);

private:
    static QString richTextOf(const QTextDocument &document);
    static QString plainTextOf(const QTextDocument &document);
    static QList<Task> tasksOf(const QTextDocument &document);
};

} // namespace quillery
