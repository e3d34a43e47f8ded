// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

// The revision identifiers of the CouchDB replication protocol ("3-9f86d0…":
// how many edits deep, then a hash) and the rule every replica uses to pick
// the same winner among a document's leaves.
namespace quillery::revisions {

struct APP_EXPORT Revision {
    long long generation = 0;
    std::string hash;

    // A revision as the protocol writes it; nothing for anything else.
    static std::optional<Revision> parse(const std::string &text);
    std::string text() const { return std::to_string(generation) + "-" + hash; }
    bool operator==(const Revision &) const = default;
};

struct Leaf {
    std::string rev;
    bool deleted = false;
};

// The leaf every replica shows as the document: a live one before a deleted
// one, then the deepest, then the greatest hash. Nothing for no valid leaf.
APP_EXPORT std::optional<std::string> winner(const std::vector<Leaf> &leaves);

// The revision an edit makes on top of `parent` (nothing for a document's
// first). Its hash is of the parent, the deletion and the body alone, so the
// same edit made on two machines is one revision, not a conflict.
APP_EXPORT Revision next(const std::optional<Revision> &parent, const nlohmann::ordered_json &body, bool deleted);

// A document's `_revisions` field: its revision and the hashes of those it
// came from, newest first (`ancestors` newest first too).
APP_EXPORT nlohmann::ordered_json history(const Revision &revision, const std::vector<std::string> &ancestors);

// A UUID made from a name: the same name gives the same id on every machine,
// so two replicas that settle the same conflict make one record, not two.
APP_EXPORT std::string uuidFor(const std::string &name);
// A new random UUID (version 4), as a record's own id.
APP_EXPORT std::string newUuid();

} // namespace quillery::revisions
