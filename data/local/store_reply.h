// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/local/sqlite_connection.h"
#include "platform/app_export.h"

#include <QObject>

#include <atomic>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
class QThread;

namespace quillery {

// What one statement came back with: its result, or its failure, or neither
// when it was skipped.
template <class T>
struct StoreReply {
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
    std::exception_ptr error;
};

} // namespace quillery
