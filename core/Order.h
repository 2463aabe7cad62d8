// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace orvanel {

// The names of an order, first to last, each its own copy of the bytes
// (any byte but CR and LF), so that it outlives the roster's lines. All the
// names sit in one buffer with where each ends: a full roster's order is
// two allocations, not one for every long name, and goes as fast.
class Order {
public:
    // The standard library's names, so that its algorithms and range-for
    // read an order as they read a container.
    // NOLINTBEGIN(readability-identifier-naming)
    using value_type = std::string_view;
    using size_type = std::size_t;

    // Reads the order's names in place; valid while the order is unchanged.
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using iterator_concept = std::random_access_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using reference = std::string_view;
        using pointer = void;

        const_iterator() = default;
        std::string_view operator*() const { return (*order_)[index_]; }
        std::string_view operator[](difference_type n) const { return (*order_)[index_ + static_cast<size_type>(n)]; }
        const_iterator& operator++()
        {
            ++index_;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator was = *this;
            ++index_;
            return was;
        }
        const_iterator& operator--()
        {
            --index_;
            return *this;
        }
        const_iterator operator--(int)
        {
            const_iterator was = *this;
            --index_;
            return was;
        }
        const_iterator& operator+=(difference_type n)
        {
            index_ += static_cast<size_type>(n);
            return *this;
        }
        const_iterator& operator-=(difference_type n)
        {
            index_ -= static_cast<size_type>(n);
            return *this;
        }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b)
        {
            return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.index_ == b.index_; }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.index_ <=> b.index_; }

    private:
        friend class Order;
        const_iterator(const Order* order, size_type index)
            : order_(order)
            , index_(index)
        { }
        const Order* order_ = nullptr;
        size_type index_ = 0;
    };
    using iterator = const_iterator;
    // NOLINTEND(readability-identifier-naming)

    Order() = default;
    Order(std::initializer_list<std::string_view> names);
    explicit Order(const std::vector<std::string>& names);

    size_type size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    // All the names' bytes together.
    size_type byteCount() const { return bytes_.size(); }

    std::string_view operator[](size_type i) const
    {
        const std::uint32_t begin = i == 0 ? 0 : ends_[i - 1];
        return {bytes_.data() + begin, ends_[i] - begin};
    }
    // Throws std::out_of_range past the last name.
    std::string_view at(size_type i) const;
    std::string_view front() const { return (*this)[0]; }
    std::string_view back() const { return (*this)[size() - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // Copies the name's bytes in at the end. Throws std::length_error past
    // what one order can hold (4 GiB of names).
    void push_back(std::string_view name); // NOLINT(readability-identifier-naming)
    // Room for this many names and, when given, this many bytes of them.
    void reserve(size_type names, size_type bytes = 0);
    // Keeps the room it had, for the names pushed next.
    void clear() noexcept
    {
        bytes_.clear();
        ends_.clear();
    }
    void swap(Order& other) noexcept
    {
        bytes_.swap(other.bytes_);
        ends_.swap(other.ends_);
    }
    friend void swap(Order& a, Order& b) noexcept { a.swap(b); }

    // The same names in the same order.
    friend bool operator==(const Order& a, const Order& b) = default;
    // Name by name, as a list of strings compares.
    friend std::strong_ordering operator<=>(const Order& a, const Order& b);

private:
    std::string bytes_;
    std::vector<std::uint32_t> ends_; // where each name ends in bytes_
};

} // namespace orvanel
