// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace orvanel {

// A list kept in step with the roster's lines, one entry per line, that
// takes a line in or out anywhere at a cost that does not grow with the
// roster's length as a vector's does, and still finds entry i at once.
//
// The entries live in blocks of kBlockSize, each a ring: every block but
// the last is full, so entry i is in block i / kBlockSize. An entry coming
// in moves the entries after it within its block, and each later block
// hands its last entry on to the front of the next; going out, the other
// way round. Either costs a block's length plus the number of blocks, not
// the number of entries.
template <class T> class BlockList {
public:
    static constexpr std::size_t kBlockShift = 8;
    static constexpr std::size_t kBlockSize = std::size_t{1} << kBlockShift;

    BlockList() = default;
    // count fresh entries.
    explicit BlockList(std::size_t count) { resize(count); }
    BlockList(const BlockList& other)
        : size_(other.size_)
    {
        blocks_.reserve(other.blocks_.size());
        for (std::size_t b = 0; b < other.blocks_.size(); ++b) {
            Block& block = blocks_.emplace_back();
            const Block& from = other.blocks_[b];
            for (std::size_t k = 0, n = other.countIn(b); k < n; ++k)
                block.ring[k] = from.at(k);
        }
    }
    BlockList(BlockList&& other) noexcept
        : blocks_(std::move(other.blocks_))
        , size_(std::exchange(other.size_, 0))
    {
        other.blocks_.clear();
    }
    BlockList& operator=(const BlockList& other)
    {
        if (this != &other)
            *this = BlockList(other);
        return *this;
    }
    BlockList& operator=(BlockList&& other) noexcept
    {
        blocks_ = std::move(other.blocks_);
        other.blocks_.clear();
        size_ = std::exchange(other.size_, 0);
        return *this;
    }
    ~BlockList() = default;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    T& operator[](std::size_t index) { return blocks_[index >> kBlockShift].at(index & kMask); }
    const T& operator[](std::size_t index) const { return blocks_[index >> kBlockShift].at(index & kMask); }
    // Throws std::out_of_range outside the list, as a vector's at does.
    T& at(std::size_t index)
    {
        check(index);
        return (*this)[index];
    }
    const T& at(std::size_t index) const
    {
        check(index);
        return (*this)[index];
    }

    // value takes place index (0 to size()); those from there on move one on.
    void insert(std::size_t index, T value)
    {
        if (index > size_)
            throw std::out_of_range("BlockList::insert");
        if (size_ == blocks_.size() * kBlockSize)
            blocks_.emplace_back();
        const std::size_t target = index >> kBlockShift;
        // Each full block before the last makes room at its end by handing
        // its last entry to the next block's front, from the back forwards.
        for (std::size_t b = blocks_.size() - 1; b > target; --b)
            blocks_[b].pushFront(blocks_[b - 1].at(kMask));
        blocks_[target].insert(
            index & kMask, countIn(target) - (target + 1 < blocks_.size() ? 1 : 0), std::move(value));
        ++size_;
    }
    // Takes the entry at index out and gives it back; those after it move
    // one back.
    T erase(std::size_t index)
    {
        check(index);
        const std::size_t target = index >> kBlockShift;
        T gone = blocks_[target].erase(index & kMask, countIn(target));
        for (std::size_t b = target + 1; b < blocks_.size(); ++b)
            blocks_[b].popFront(blocks_[b - 1].at(kMask));
        --size_;
        if (size_ == (blocks_.size() - 1) * kBlockSize)
            blocks_.pop_back();
        return gone;
    }
    // Named as a vector's, as are the iterators' types below: the names the
    // code that fills a combat's state, and the standard algorithms, use.
    // NOLINTNEXTLINE(readability-identifier-naming)
    void push_back(T value)
    {
        // At the end nothing moves: the last block's next slot takes it.
        if (size_ == blocks_.size() * kBlockSize)
            blocks_.emplace_back();
        blocks_.back().at(size_ & kMask) = std::move(value);
        ++size_;
    }
    // Fresh entries added at the end, or the last ones dropped.
    void resize(std::size_t count)
    {
        while (size_ > count) {
            blocks_.back().at((size_ - 1) & kMask) = T{};
            if ((--size_ & kMask) == 0)
                blocks_.pop_back();
        }
        // The last block's slots past its entries may hold what moved out;
        // a new block comes with its entries fresh.
        for (; size_ < count && (size_ & kMask) != 0; ++size_)
            blocks_.back().at(size_ & kMask) = T{};
        blocks_.resize((count + kMask) >> kBlockShift);
        size_ = count;
    }
    // count entries, each a copy of value.
    void assign(std::size_t count, const T& value)
    {
        resize(count);
        for (Block& block : blocks_)
            std::fill(block.ring.get(), block.ring.get() + kBlockSize, value);
    }
    void reserve(std::size_t count) { blocks_.reserve((count + kMask) >> kBlockShift); }
    void clear()
    {
        blocks_.clear();
        size_ = 0;
    }

    bool operator==(const BlockList& other) const
    {
        if (size_ != other.size_)
            return false;
        for (std::size_t b = 0; b < blocks_.size(); ++b)
            for (std::size_t k = 0, n = countIn(b); k < n; ++k)
                if (!(blocks_[b].at(k) == other.blocks_[b].at(k)))
                    return false;
        return true;
    }

    template <bool IsConst> class Iterator {
    public:
        // NOLINTBEGIN(readability-identifier-naming)
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using reference = std::conditional_t<IsConst, const T&, T&>;
        using pointer = std::conditional_t<IsConst, const T*, T*>;
        // NOLINTEND(readability-identifier-naming)
        using List = std::conditional_t<IsConst, const BlockList, BlockList>;

        Iterator() = default;
        Iterator(List* list, std::size_t index)
            : list_(list)
            , index_(index)
        { }
        // A list's iterator passes for one of its const list.
        operator Iterator<true>() const requires(!IsConst) { return {list_, index_}; }
        reference operator*() const { return (*list_)[index_]; }
        pointer operator->() const { return &(*list_)[index_]; }
        Iterator& operator++()
        {
            ++index_;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++index_;
            return before;
        }
        bool operator==(const Iterator& other) const { return index_ == other.index_ && list_ == other.list_; }

    private:
        List* list_ = nullptr;
        std::size_t index_ = 0;
    };
    // NOLINTBEGIN(readability-identifier-naming)
    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;
    // NOLINTEND(readability-identifier-naming)

    iterator begin() { return {this, 0}; }
    iterator end() { return {this, size_}; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }

private:
    static constexpr std::size_t kMask = kBlockSize - 1;

    // A ring of kBlockSize entries, its first at head; the slots past its
    // count hold fresh or moved-from entries.
    struct Block {
        std::unique_ptr<T[]> ring = std::make_unique<T[]>(kBlockSize);
        std::size_t head = 0;

        T& at(std::size_t k) const { return ring[(head + k) & kMask]; }
        // Moves from: the entry passes from one block to the other.
        void pushFront(T& from)
        {
            head = (head - 1) & kMask;
            ring[head] = std::move(from);
        }
        void popFront(T& into)
        {
            into = std::move(ring[head]);
            head = (head + 1) & kMask;
        }
        // Into a block of count entries, fewer than kBlockSize: the shorter
        // side of k moves.
        void insert(std::size_t k, std::size_t count, T&& value)
        {
            // Locals: a write to an entry could otherwise be the ring's own
            // pointer or head, read again for every entry.
            T* const r = ring.get();
            std::size_t h = head;
            if (k < count / 2) {
                h = (h - 1) & kMask;
                for (std::size_t j = 0; j < k; ++j)
                    r[(h + j) & kMask] = std::move(r[(h + j + 1) & kMask]);
                head = h;
            } else {
                for (std::size_t j = count; j > k; --j)
                    r[(h + j) & kMask] = std::move(r[(h + j - 1) & kMask]);
            }
            r[(h + k) & kMask] = std::move(value);
        }
        // Out of a block of count entries; the slot left at its end is
        // filled again by the next block, if there is one, or stays moved
        // from.
        T erase(std::size_t k, std::size_t count)
        {
            T* const r = ring.get();
            const std::size_t h = head;
            T gone = std::move(r[(h + k) & kMask]);
            if (k < count / 2) {
                for (std::size_t j = k; j > 0; --j)
                    r[(h + j) & kMask] = std::move(r[(h + j - 1) & kMask]);
                head = (h + 1) & kMask;
            } else {
                for (std::size_t j = k; j + 1 < count; ++j)
                    r[(h + j) & kMask] = std::move(r[(h + j + 1) & kMask]);
            }
            return gone;
        }
    };

    std::size_t countIn(std::size_t block) const
    {
        return block + 1 < blocks_.size() ? kBlockSize : size_ - (block << kBlockShift);
    }
    void check(std::size_t index) const
    {
        if (index >= size_)
            throw std::out_of_range("BlockList index");
    }

    std::vector<Block> blocks_;
    std::size_t size_ = 0;
};

} // namespace orvanel
