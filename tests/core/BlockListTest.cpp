// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// The list the combat keeps beside the roster's lines, against a vector
// doing the same: entries in and out at the front, in the middle and at the
// end, on either side of a block's edge.
#include "core/BlockList.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvanel {
namespace {

// As a combatant: a text that a move takes along, and a number it leaves
// behind, so that an entry moved from is not a fresh one.
struct Item {
    std::size_t number = 0;
    std::string text;
    bool operator==(const Item&) const = default;
};

using List = BlockList<Item>;
using Model = std::vector<Item>;
constexpr std::size_t kBlock = List::kBlockSize;

// A text long enough to live on the heap.
Item entry(std::size_t n)
{
    return {n + 1, "entry number " + std::to_string(n) + " of the list"};
}

void PrintTo(const Item& item, std::ostream* out)
{
    *out << item.number << " " << item.text;
}

// The same entries, in the same order, by index, by iteration and by at.
void expectSame(const List& list, const Model& model)
{
    ASSERT_EQ(list.size(), model.size());
    ASSERT_EQ(list.empty(), model.empty());
    for (std::size_t i = 0; i < model.size(); ++i)
        ASSERT_EQ(list[i], model[i]) << "at " << i;
    std::size_t i = 0;
    for (const Item& e : list)
        ASSERT_EQ(e, model[i++]);
    ASSERT_EQ(i, model.size());
    EXPECT_THROW((void)list.at(model.size()), std::out_of_range);
}

// A list of size entries, then one step: where (an index, or from the end
// when negative: -1 is the end itself), and whether an entry comes in or
// goes out.
struct Step {
    std::size_t size;
    long where;
    bool in;
};

class BlockListSteps : public ::testing::TestWithParam<Step> { };

TEST_P(BlockListSteps, MatchAVector)
{
    const Step step = GetParam();
    List list(step.size);
    Model model(step.size);
    expectSame(list, model); // fresh entries
    for (std::size_t i = 0; i < step.size; ++i)
        model[i] = list[i] = entry(i);
    const std::size_t at = step.where >= 0 ? static_cast<std::size_t>(step.where)
                                           : step.size + 1 - static_cast<std::size_t>(-step.where);
    const List before = list;
    if (step.in) {
        list.insert(at, entry(9999));
        model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), entry(9999));
    } else {
        EXPECT_EQ(list.erase(at), model[at]);
        model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
    }
    expectSame(list, model);
    EXPECT_FALSE(list == before);
    // And back: the entry taken out again, or put back.
    if (step.in)
        EXPECT_EQ(list.erase(at), entry(9999));
    else
        list.insert(at, entry(at));
    EXPECT_TRUE(list == before);
    expectSame(list, Model(before.begin(), before.end()));
}

INSTANTIATE_TEST_SUITE_P(Edges, BlockListSteps,
    ::testing::Values(Step{0, 0, true}, Step{1, 0, true}, Step{1, 1, true}, Step{1, 0, false},
        Step{kBlock - 1, -1, true}, // fills the first block
        Step{kBlock, -1, true}, // opens a second
        Step{kBlock, 0, true}, Step{kBlock, kBlock - 1, true}, Step{kBlock, kBlock - 1, false},
        Step{kBlock + 1, kBlock, false}, // empties the second
        Step{kBlock + 1, 0, false}, Step{3 * kBlock, 0, true}, Step{3 * kBlock, kBlock, true},
        Step{3 * kBlock, kBlock - 1, true}, Step{3 * kBlock, 2 * kBlock + 7, true}, Step{3 * kBlock, -1, true},
        Step{3 * kBlock, 0, false}, Step{3 * kBlock, kBlock, false}, Step{3 * kBlock, kBlock - 1, false},
        Step{3 * kBlock, -2, false}, Step{3 * kBlock + 5, kBlock + 200, false},
        Step{3 * kBlock + 5, kBlock + 3, true}));

TEST(BlockList, EqualByEntriesWhateverTheWayThereAndCopiesStandAlone)
{
    // Built from the front, each block's ring turns; from the back, not.
    List front;
    List back;
    for (std::size_t i = 0; i < 2 * kBlock + 3; ++i) {
        front.insert(0, entry(2 * kBlock + 2 - i));
        back.push_back(entry(i));
    }
    EXPECT_TRUE(front == back);
    front[kBlock].number = 0;
    EXPECT_FALSE(front == back);
    front[kBlock] = back[kBlock];
    back.push_back({});
    EXPECT_FALSE(front == back);
    EXPECT_FALSE(back == front);

    List copy = front;
    copy[0].text = "changed";
    EXPECT_EQ(front[0], entry(0));
    List moved = std::move(copy);
    EXPECT_EQ(moved[0].text, "changed");
    EXPECT_EQ(moved.size(), front.size());
    copy = moved; // a moved-from list takes a copy again
    EXPECT_TRUE(copy == moved);

    // Entries that went out leave nothing behind: a list grown again has
    // fresh ones there.
    List shrunk = front;
    while (shrunk.size() > kBlock + 10)
        shrunk.erase(0);
    shrunk.resize(kBlock + 20);
    for (std::size_t i = kBlock + 10; i < kBlock + 20; ++i)
        EXPECT_EQ(shrunk[i], Item{}) << i;
    shrunk.resize(3);
    shrunk.resize(kBlock + 1);
    EXPECT_EQ(shrunk[3], Item{});
    EXPECT_EQ(shrunk[kBlock], Item{});
}

TEST(BlockList, ALongRandomRunMatchesAVector)
{
    // Mostly in, as a roster fills, with runs out, around several blocks.
    std::mt19937 gen(5);
    List list;
    Model model;
    for (std::size_t step = 0; step < 20000; ++step) {
        const auto op = gen() % 16;
        if (op < 2) {
            // At the end through its own path, after erases left rings turned.
            list.push_back(entry(step));
            model.push_back(entry(step));
        } else if (op < 9 || model.empty()) {
            const std::size_t at = gen() % (model.size() + 1);
            list.insert(at, entry(step));
            model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), entry(step));
        } else if (op < 15) {
            const std::size_t at = gen() % model.size();
            ASSERT_EQ(list.erase(at), model[at]) << "step " << step;
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
        } else {
            const std::size_t size = gen() % (model.size() + kBlock);
            list.resize(size);
            model.resize(size);
        }
        if (step % 1000 == 0) {
            expectSame(list, model);
            ASSERT_TRUE(List(list) == list);
        }
        ASSERT_EQ(list.size(), model.size());
    }
    expectSame(list, model);
}

TEST(BlockList, AssignFillsEveryEntry)
{
    BlockList<bool> marks(kBlock + 3);
    marks[0] = marks[kBlock + 2] = true;
    marks.insert(1, true);
    marks.assign(2 * kBlock, false);
    EXPECT_EQ(marks.size(), 2 * kBlock);
    for (std::size_t i = 0; i < marks.size(); ++i)
        ASSERT_FALSE(marks[i]) << i;
}

} // namespace
} // namespace orvanel
