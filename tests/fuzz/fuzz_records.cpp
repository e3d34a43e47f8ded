// SPDX-License-Identifier: GPL-3.0-or-later
// The note and stack readers, over any JSON: a value, or an array of them as
// a backup's lists hold. A record read must write back to JSON that reads as
// the same record.
#include "data/local/note.h"
#include "data/local/note_stack.h"
#include "tests/fuzz/fuzz_support.h"

#include <nlohmann/json.hpp>

using quillery::Note;
using quillery::NoteStack;
using json = nlohmann::ordered_json;

namespace {

template <class Record>
void readOne(const json &value)
{
    try {
        const Record record = Record::fromJson(value);
        const Record again = Record::fromJson(record.toJson());
        if (!(again == record))
            quillery::fuzz::broken("a record read back from its own JSON differs");
    } catch (const std::exception &) {
        // Refused with a reason: what a malformed record must do.
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Dates are local time in these formats; in a zone with daylight saving
    // an hour of them is ambiguous, which is not a reader's fault.
    qputenv("TZ", "UTC");
    quillery::fuzz::quietQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const json value = json::parse(data, data + size, nullptr, false);
    if (value.is_discarded())
        return 0;
    if (value.is_array()) {
        for (const json &element : value) {
            readOne<Note>(element);
            readOne<NoteStack>(element);
        }
    } else {
        readOne<Note>(value);
        readOne<NoteStack>(value);
    }
    return 0;
}
