// SPDX-License-Identifier: GPL-3.0-or-later
// What every fuzz harness shares: a Qt application object for the readers
// that need one, and quiet logging, so the fuzzer's own report is what shows.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace quillery::fuzz {

inline void quietQtMessages()
{
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        // A fatal message is a failure the fuzzer must see.
        if (type == QtFatalMsg) {
            fprintf(stderr, "%s\n", qPrintable(message));
            abort();
        }
    });
}

inline QCoreApplication &application()
{
    static int argc = 1;
    static char name[] = "quillery-fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// The input up to the first newline, and the rest: a header (a Content-Type)
// and a body, so the fuzzer varies both.
inline std::pair<QByteArray, QByteArray> headerAndBody(const uint8_t *data, size_t size)
{
    const QByteArray all = bytes(data, size);
    const qsizetype newline = all.indexOf('\n');
    if (newline < 0)
        return {QByteArray(), all};
    return {all.left(newline), all.mid(newline + 1)};
}

// Stops the run: a property every input must keep did not hold.
[[noreturn]] inline void broken(const char *what)
{
    fprintf(stderr, "property broken: %s\n", what);
    abort();
}

} // namespace quillery::fuzz
