// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/file_selector.h"
#include "runner/services/dialog_answer.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QUrl>

namespace quillery::host {

// Qt Quick's file dialog over the main window (the desktop's own dialog where
// the platform theme offers one).
class QtFileSelector final : public FileSelector {
public:
    QtFileSelector(QQuickWindow *window, QQmlEngine *engine);

    QCoro::Task<std::optional<QString>> openFile(QString title, QStringList extensions) override;
    QCoro::Task<std::optional<QString>> saveFile(QString title, QString suggestedName, QStringList extensions) override;

    // The dialog's name patterns: each extension in lower and in upper case.
    static QStringList patternsFor(const QStringList &extensions);
    // Where the dialogs open: the documents folder, or home on a system that has none.
    static QString startFolder();

private:
    QCoro::Task<std::optional<QString>> runDialog(bool saving, QString title, QStringList nameFilters, QUrl proposed);
    static void readyNameField(QQuickWindow *window, bool wholeName);

    QPointer<QQuickWindow> m_window;
    QPointer<QQmlEngine> m_engine;
};

} // namespace quillery::host
