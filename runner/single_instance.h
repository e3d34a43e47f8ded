// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

namespace quillery::host {

// One running Quillery per data folder, as desktop programs behave: a second
// start asks the running one to come forward and then ends. The two meet on
// a local socket named after the data folder; a socket left behind by a
// program that crashed answers nobody and is replaced.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    explicit SingleInstance(const QString &dataFolder, QObject *parent = nullptr);

    // True when this start is the one to run; false when another is running
    // and has been asked to come forward.
    bool claim();

    QString socketName() const { return m_name; }

Q_SIGNALS:
    // Another start asked this one to come forward.
    void activationRequested();

private:
    void answer();

    QString m_name;
    QLocalServer m_server;
};

} // namespace quillery::host
