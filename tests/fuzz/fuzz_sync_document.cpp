// SPDX-License-Identifier: GPL-3.0-or-later
// A document as a sync server hands it out, read as a stack or a note: it is
// refused as malformed or read, and what is read writes out and reads back
// the same.
#include "data/local/json_format_error.h"
#include "features/sync/sync_documents.h"
#include "tests/fuzz/fuzz_support.h"

#include <cstdlib>

namespace documents = quillery::sync_documents;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    quillery::fuzz::quietQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto document = nlohmann::ordered_json::parse(data, data + size, nullptr, false);
    if (document.is_discarded())
        return 0;
    documents::Body body;
    try {
        body = documents::parse(document);
    } catch (const quillery::JsonFormatError &) {
        return 0;
    }
    nlohmann::ordered_json again = documents::bodyOf(body);
    if (const auto *note = std::get_if<documents::NoteBody>(&body); note && note->attachment)
        again["_attachments"][note->attachment->name] = nlohmann::ordered_json::object();
    if (!(documents::parse(again) == body))
        std::abort();
    return 0;
}
