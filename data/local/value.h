// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

namespace quillery {

// One field of a partial row: absent (not written), or present and holding a
// value or null.
template <class T>
class Value {
public:
    Value() = default;
    Value(T value)
        : m_present(true)
        , m_value(std::move(value))
    {
    }
    Value(std::optional<T> value)
        : m_present(true)
        , m_value(std::move(value))
    {
    }

    static Value absent() { return Value(); }
    static Value null() { return Value(std::optional<T>()); }

    bool isPresent() const { return m_present; }
    bool isNull() const { return m_present && !m_value; }
    const std::optional<T> &value() const { return m_value; }

    bool operator==(const Value &other) const = default;

private:
    bool m_present = false;
    std::optional<T> m_value;
};

} // namespace quillery
