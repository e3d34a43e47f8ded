// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <stdexcept>
#include <string>

namespace quillery {

// Why a sync could not go on, as the status line tells it.
enum class SyncProblem {
    // The address is not one sync may use: not https, or http to another machine.
    AddressNotAllowed,
    // No answer: no network, a wrong address, a server that is down or timed out.
    ServerUnreachable,
    // The server does not take the user name and password.
    WrongPassword,
    // The user may not read or write the database.
    AccessDenied,
    // The server has no database of that name.
    DatabaseMissing,
    // The server's certificate is not one this machine trusts.
    CertificateNotTrusted,
    // The server answered with a failure of its own, or with what is not its protocol.
    ServerFailed,
    // The server sent more in one answer than sync reads at once.
    AnswerTooLarge,
};

class APP_EXPORT SyncError : public std::runtime_error {
public:
    SyncError(SyncProblem problem, const std::string &message)
        : std::runtime_error(message)
        , m_problem(problem)
    {
    }
    SyncProblem problem() const { return m_problem; }

private:
    SyncProblem m_problem;
};

} // namespace quillery
