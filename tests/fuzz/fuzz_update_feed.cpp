// SPDX-License-Identifier: GPL-3.0-or-later
// The update feed as served: a Content-Type line, then the body, decoded by
// its charset and read as the feed's JSON.
#include "features/updates/update_info.h"
#include "tests/fuzz/fuzz_support.h"

using quillery::UpdateInfo;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    quillery::fuzz::quietQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto [contentType, body] = quillery::fuzz::headerAndBody(data, size);
    const std::optional<UpdateInfo> info = UpdateInfo::fromFeed(body, QString::fromLatin1(contentType));
    if (info) {
        (void)info->requiresForceUpdate(QStringLiteral("1.2.3"));
        (void)UpdateInfo::parseVersion(info->version);
    }
    return 0;
}
