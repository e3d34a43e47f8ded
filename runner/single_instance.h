// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QLocalSocket;

namespace quillery::host {

// One running Quillery per data folder, as desktop programs behave: a second
// start asks the running one to come forward and then ends. The two meet on
// a local socket named after the data folder; a socket left behind by a
// program that crashed answers nobody and is replaced.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    explicit SingleInstance(const QString &dataFolder, QObject *parent = nullptr);

    // What a second start asks of the one running.
    enum class Request { ComeForward, QuickNote };

    // True when this start is the one to run; false when another is running
    // and has been asked to come forward (or to open the quick note).
    bool claim(Request request = Request::ComeForward);

    QString socketName() const { return m_name; }

    // `quillery --capture "text"`: the note handed to the Quillery running
    // on this data folder, which answers once it has stored it. Nothing when
    // none runs; otherwise whether it was stored, and why not.
    struct CaptureAnswer {
        bool stored = false;
        QString message;
    };
    std::optional<CaptureAnswer> deliverCapture(const QString &text);

    // Says to the start that delivered a note whether it was stored.
    using CaptureReply = std::function<void(bool stored, const QString &message)>;

Q_SIGNALS:
    // Another start asked this one to come forward.
    void activationRequested();
    // `quillery --capture` asked for the quick note.
    void quickNoteRequested();
    // Another start handed over a note; `reply` tells it the outcome.
    void captureRequested(const QString &text, const CaptureReply &reply);

private:
    void answer();
    void take(QLocalSocket *caller, const QByteArray &line);

    QString m_name;
    QLocalServer m_server;
};

} // namespace quillery::host
