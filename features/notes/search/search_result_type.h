// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quillery {

// What a search hit is: a stack by its name, a note of the timeline or of a
// stack, or a reply (a note that answers another).
enum class SearchResultType { stack, note, reply };

} // namespace quillery
