// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quillery {

// Qt's HTTP client leaves Nagle's algorithm on for its connections. A
// request whose body ends in a part-filled segment then waits for the
// server's delayed acknowledgement (40 ms on Linux) before that segment
// goes: every batch a sync sends or asks for paid it, and a first sync of
// 100,000 notes spent half its time waiting. The program's TCP connections
// are made with TCP_NODELAY instead, by a wrapper around the C library's
// connect() that Qt's socket code calls. Naming this function keeps the
// wrapper linked into the program; it does nothing itself.
void useLowDelaySockets();

} // namespace quillery
