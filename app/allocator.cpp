// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/allocator.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quillery {

void configureAllocator()
{
#if defined(__GLIBC__)
    // Lists of 100,000 notes take tens of megabytes; keep that much around.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
#endif
}

} // namespace quillery
