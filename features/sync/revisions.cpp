// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/sync/revisions.h"

#include <QCryptographicHash>
#include <QUuid>

#include <algorithm>
#include <cctype>

namespace quillery::revisions {

std::optional<Revision> Revision::parse(const std::string &text)
{
    const size_t dash = text.find('-');
    if (dash == 0 || dash == std::string::npos || dash > 18 || dash + 1 >= text.size())
        return std::nullopt;
    long long generation = 0;
    for (size_t i = 0; i < dash; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return std::nullopt;
        generation = generation * 10 + (text[i] - '0');
    }
    if (generation < 1)
        return std::nullopt;
    return Revision{generation, text.substr(dash + 1)};
}

std::optional<std::string> winner(const std::vector<Leaf> &leaves)
{
    std::optional<std::pair<Revision, bool>> best;
    for (const Leaf &leaf : leaves) {
        const std::optional<Revision> revision = Revision::parse(leaf.rev);
        if (!revision)
            continue;
        const bool live = !leaf.deleted;
        if (!best) {
            best.emplace(*revision, live);
            continue;
        }
        const auto &[kept, keptLive] = *best;
        const bool better = live != keptLive          ? live
            : revision->generation != kept.generation ? revision->generation > kept.generation
                                                      : revision->hash > kept.hash;
        if (better)
            best.emplace(*revision, live);
    }
    if (!best)
        return std::nullopt;
    return best->first.text();
}

Revision next(const std::optional<Revision> &parent, const nlohmann::ordered_json &body, bool deleted)
{
    QCryptographicHash hash(QCryptographicHash::Md5);
    const std::string parentText = parent ? parent->text() : std::string();
    hash.addData(QByteArrayView(parentText.data(), qsizetype(parentText.size())));
    hash.addData(QByteArrayView(deleted ? "\x01" : "\x00", 1));
    // Keys in the order the body holds them: the same code makes the same
    // order on every machine.
    const std::string text = body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    hash.addData(QByteArrayView(text.data(), qsizetype(text.size())));
    return Revision{parent ? parent->generation + 1 : 1, hash.result().toHex().toStdString()};
}

nlohmann::ordered_json history(const Revision &revision, const std::vector<std::string> &ancestors)
{
    nlohmann::ordered_json ids = nlohmann::ordered_json::array({revision.hash});
    for (const std::string &ancestor : ancestors) {
        if (static_cast<long long>(ids.size()) >= revision.generation)
            break;
        ids.push_back(ancestor);
    }
    return {{"start", revision.generation}, {"ids", std::move(ids)}};
}

std::string uuidFor(const std::string &name)
{
    // A name-based UUID (version 5) in a namespace of Quillery's own.
    static const QUuid space(QStringLiteral("{6f0e3a52-4c1b-5d8e-9a47-2b1c0d3e4f50}"));
    return QUuid::createUuidV5(space, QByteArray::fromStdString(name)).toString(QUuid::WithoutBraces).toStdString();
}

std::string newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

} // namespace quillery::revisions
