// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

namespace quillery {

// Bytes read in order from somewhere: an archive's entry, a file.
class ByteStream {
public:
    virtual ~ByteStream() = default;
    // Up to `size` bytes; 0 at the end. Failures throw.
    virtual qint64 read(char *into, qint64 size) = 0;
};

} // namespace quillery
