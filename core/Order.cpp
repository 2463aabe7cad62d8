// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "core/Order.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <stdexcept>

namespace orvanel {

// Appends each name's bytes to one shared buffer and records the offset where it ends, so a name
// starts where the one before it stopped.
static_assert(std::random_access_iterator<Order::const_iterator>);

Order::Order(std::initializer_list<std::string_view> names)
{
    // The bytes are totalled first so that the buffer is allocated once, not regrown by the
    // pushes.
    size_type bytes = 0;
    for (const std::string_view name : names)
        bytes += name.size();
    reserve(names.size(), bytes);
    for (const std::string_view name : names)
        push_back(name);
}

Order::Order(const std::vector<std::string>& names)
{
    size_type bytes = 0;
    for (const std::string& name : names)
        bytes += name.size();
    reserve(names.size(), bytes);
    for (const std::string& name : names)
        push_back(name);
}

std::string_view Order::at(size_type i) const
{
    if (i >= size())
        throw std::out_of_range("Order::at");
    return (*this)[i];
}

void Order::push_back(std::string_view name)
{
    // The buffer never exceeds the 32-bit limit, so this subtraction cannot wrap; testing before
    // the append leaves the order unchanged on a throw.
    if (name.size() > std::numeric_limits<std::uint32_t>::max() - bytes_.size())
        throw std::length_error("Order::push_back");
    bytes_.append(name);
    // Pushing "Ann" then "Bo" records 3 and 5.
    ends_.push_back(static_cast<std::uint32_t>(bytes_.size()));
}

void Order::reserve(size_type names, size_type bytes)
{
    ends_.reserve(names);
    if (bytes > 0)
        bytes_.reserve(bytes);
}

std::strong_ordering operator<=>(const Order& a, const Order& b)
{
    // An order that is a prefix of another sorts first.
    return std::lexicographical_compare_three_way(a.begin(), a.end(), b.begin(), b.end());
}

} // namespace orvanel
