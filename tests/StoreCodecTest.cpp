// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// The store's encodings, without a database: what each writes reads back
// as it was, and what the writer never makes is refused.

#include "session/store/Codec.h"

#include <gtest/gtest.h>

#include <climits>

namespace orvanel::store {
namespace {

// Runs values through the codec's encoders and back through the matching decoders, and compares
// some of the encoded bytes with bytes written out by hand. The take functions consume the front
// of a string_view, so each call starts where the one before stopped. The refusal tests feed
// decoders malformed input built by this helper or by small lambdas, mostly wrong in just one way,
// so that a failure points at one check. The last tests pin checksums to literal numbers and probe
// what changes them.
std::string bytes(std::initializer_list<int> values)
{
    std::string out;
    // Values come in as ints so that 0x80 to 0xFF can be listed without a narrowing error, and
    // zeros stay in the string, where a C string literal would end.
    for (const int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

// A number takes one byte for each seven bits, low bits first, with the top bit of a byte saying
// that another follows. Zero still takes one byte.
struct NumberCase {
    std::uint64_t value;
    std::size_t size; // bytes written
};

class NumberRoundTrip : public ::testing::TestWithParam<NumberCase> { };

TEST_P(NumberRoundTrip, ReadsBackWhatItWrote)
{
    const auto [value, size] = GetParam();
    // The leading x shows that putNumber appends to what is there; it is skipped again before
    // reading.
    std::string out = "x";
    putNumber(out, value);
    ASSERT_EQ(out.size(), 1 + size);
    std::string_view in(out);
    in.remove_prefix(1);
    std::uint64_t back = 0;
    ASSERT_TRUE(takeNumber(in, back));
    EXPECT_EQ(back, value);
    // takeNumber must consume just its own bytes, or the field after it in a longer record would
    // be misread.
    EXPECT_TRUE(in.empty());
}

// The values sit on both sides of each size step: 127 is the last that fits seven bits and 16383
// the last that fits fourteen. INT64_MAX has 63 bits, so nine bytes.
INSTANTIATE_TEST_SUITE_P(Codec, NumberRoundTrip,
    ::testing::Values(NumberCase{0, 1}, NumberCase{1, 1}, NumberCase{127, 1}, NumberCase{128, 2}, NumberCase{16383, 2},
        NumberCase{16384, 3}, NumberCase{std::uint64_t{1} << 32, 5},
        NumberCase{static_cast<std::uint64_t>(INT64_MAX), 9}));

TEST(Codec, NumbersCutShortOrPastSixtyThreeBitsAreRefused)
{
    std::string tooLong;
    // putNumber itself writes this 64-bit value without complaint; the limit of 63 bits is kept on
    // the reading side.
    putNumber(tooLong, std::uint64_t{1} << 63);
    for (const std::string& bad : {std::string(), bytes({0x80}), bytes({0xFF, 0xFF}), tooLong}) {
        std::string_view in(bad);
        std::uint64_t value = 0;
        EXPECT_FALSE(takeNumber(in, value)) << testing::PrintToString(bad);
    }
}

TEST(Codec, IdsRoundTripInTheFormThatFits)
{
    // The first byte names the form. Two-byte ids are little-endian, so 300, which is 0x012C, is
    // written 2C 01. One id above 65535 moves the whole list to the other form, as 1 and 65536
    // show. An empty list has no form byte at all.
    const struct {
        std::vector<std::int64_t> ids;
        std::string encoded;
    } cases[] = {
        {{}, ""},
        {{1, 2, 300}, bytes({kTwoBytes, 1, 0, 2, 0, 0x2C, 0x01})},
        {{65535}, bytes({kTwoBytes, 0xFF, 0xFF})},
        {{1, 65536}, bytes({kLeb128, 1, 0x80, 0x80, 0x04})},
        {{INT64_MAX}, bytes({kLeb128, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.ids));
        EXPECT_EQ(encodeIds(c.ids), c.encoded);
        // The second argument is the most ids accepted, not the number expected.
        EXPECT_EQ(decodeIds(c.encoded, 10), c.ids);
    }
}

TEST(Codec, IdsTheWriterNeverMakesAreRefused)
{
    // With a limit of 2, the last two rows are well formed and fail only for holding three ids.
    // The row past int64 has its final 1 land on bit 63.
    const std::string refused[] = {
        bytes({kTwoBytes, 1}), // half an id
        bytes({kTwoBytes, 0, 0}), // id 0
        bytes({3, 1, 0}), // a form of none of ours
        bytes({kLeb128}), // a form and no id
        bytes({kLeb128, 0}), // id 0
        bytes({kLeb128, 0x80}), // cut short
        bytes({kLeb128, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0x01}), // past int64
        bytes({kTwoBytes, 1, 0, 2, 0, 3, 0}), // more than the most
        bytes({kLeb128, 1, 2, 3}),
    };
    for (const std::string& bad : refused)
        EXPECT_FALSE(decodeIds(bad, 2)) << testing::PrintToString(bad);
}

TEST(Codec, DeedsRoundTripAsRuns)
{
    // The last case has Acted come back after Out, so it must become a run of its own: lengths 2,
    // 1 and 1, not a total per deed.
    const std::vector<std::vector<Deed>> cases = {
        {},
        {Deed::Acted},
        std::vector<Deed>(5000, Deed::Acted),
        {Deed::None, Deed::Acts, Deed::Acted, Deed::Holds, Deed::Aborted, Deed::Recovers, Deed::Out},
        {Deed::Acted, Deed::Acted, Deed::Out, Deed::Acted},
    };
    for (const auto& deeds : cases) {
        const std::string encoded = encodeDeeds(deeds);
        EXPECT_EQ(decodeDeeds(encoded, deeds.size()), deeds) << deeds.size();
    }
    // A phase of one deed for everyone is a number, not a byte each.
    EXPECT_EQ(encodeDeeds(std::vector<Deed>(5000, Deed::Acted)).size(), 3u);
}

TEST(Codec, DeedRunsTheWriterNeverMakesAreRefused)
{
    // Packs a run as the encoder does, length above the deed's bits, but by hand, so that runs
    // encodeDeeds would not produce can be made.
    const auto run = [](std::uint64_t length, Deed deed) {
        std::string out;
        putNumber(out, (length << kDeedBits) | static_cast<unsigned>(deed));
        return out;
    };
    // The empty run is paired with 0 lines and the split run with 2, so their lengths do add up.
    // What is refused is the form, which leaves one encoding for each list of deeds.
    const struct {
        std::string runs;
        std::size_t lines;
    } refused[] = {
        {run(0, Deed::Acted), 0}, // an empty run
        {run(3, Deed::Acted), 2}, // past the lines
        {run(1, Deed::Acted), 2}, // fewer deeds than lines
        {run(1, Deed::Acted) + run(1, Deed::Acted), 2}, // one deed in two runs
        {run(1, Deed::Aborts), 1}, // a deed no phase left keeps
        {bytes({0x88}), 1}, // cut short
    };
    for (const auto& c : refused)
        EXPECT_FALSE(decodeDeeds(c.runs, c.lines)) << testing::PrintToString(c.runs);
}

TEST(Codec, PendingQueuesRoundTripAsLetters)
{
    // One letter per deed in queue order, with empty slots at the end left out: Recovers then
    // Aborted gives RA.
    const struct {
        std::array<Deed, 2> pending;
        std::string letters;
    } cases[] = {
        {{Deed::None, Deed::None}, ""},
        {{Deed::Aborted, Deed::None}, "A"},
        {{Deed::Recovers, Deed::Aborted}, "RA"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encodePending(c.pending), c.letters);
        EXPECT_EQ(decodePending(c.letters), c.pending) << c.letters;
    }
    // Three letters are more than the two slots hold, X stands for no deed, and case matters.
    for (const char* bad : {"ARA", "X", "a"})
        EXPECT_FALSE(decodePending(bad)) << bad;
}

TEST(Codec, NamesRoundTripAndAreRefusedCutShortOrTooMany)
{
    Order names;
    // An empty name and one with a line feed must survive, so names are told apart by a stored
    // length and not by a separator.
    for (const char* name : {"Ann", "", "Bo\nrk", "Cyd"})
        names.push_back(name);
    names.push_back(std::string(kMaxTextLength, 'x'));
    const std::string packed = packNames(names);
    Order back;
    ASSERT_TRUE(unpackNames(packed, 5, back));
    // Must stop the test on a mismatch, because the loop below indexes back by the size of names.
    ASSERT_EQ(back.size(), names.size());
    for (std::size_t k = 0; k < names.size(); ++k)
        EXPECT_EQ(back[k], names[k]);

    std::string tooLong;
    putNumber(tooLong, kMaxTextLength + 1);
    // The text is as long as its length says, so only the limit on length can refuse it.
    tooLong += std::string(kMaxTextLength + 1, 'x');
    for (const std::string& bad : {packed.substr(0, packed.size() - 1), bytes({3, 'a'}), tooLong}) {
        Order none;
        EXPECT_FALSE(unpackNames(bad, 5, none)) << testing::PrintToString(bad);
    }
    Order most;
    // The same bytes passed with a limit of 5; here the fifth name is one too many.
    EXPECT_FALSE(unpackNames(packed, 4, most));
}

TEST(Codec, PlacesRoundTripEveryWhereAndAWholeWritesInOneByte)
{
    for (const std::int64_t id : {std::int64_t{1}, std::int64_t{77}, std::int64_t{5000}})
        for (const std::int64_t pos : {std::int64_t{0}, std::int64_t{1}, id * kPlaceGap, id * kPlaceGap - 1,
                 id * kPlaceGap + 1, (id + 1) * kPlaceGap / 2, INT64_MAX}) {
            // The code is relative to the line's own place, id times kPlaceGap, so both calls need
            // the same id. The positions cover that place, its neighbours and both ends of the
            // range.
            const std::uint64_t code = placeCode(id, pos);
            EXPECT_EQ(placeOfCode(id, code), static_cast<std::uint64_t>(pos)) << id << " " << pos;
        }
    // A line in its own place costs one zero byte. One step below gives 1 and one above gives 2,
    // so moves in either direction need no sign.
    EXPECT_EQ(placeCode(9, 9 * kPlaceGap), 0u);
    EXPECT_EQ(placeCode(9, 9 * kPlaceGap - 1), 1u);
    EXPECT_EQ(placeCode(9, 9 * kPlaceGap + 1), 2u);
}

TEST(Codec, BlockLinesRoundTrip)
{
    const struct {
        std::int64_t id;
        std::int64_t pos;
        std::string text;
    } lines[] = {
        {65, 65 * kPlaceGap, "5 12 Ann"}, // as a whole write puts it
        {66, 0, "gone"}, {70, 3, std::string("a\nb\0c", 5)}, // LF and NUL are a line's bytes
        {128, std::int64_t{1} << 61, std::string(kMaxTextLength, 'z')}, // far from its own place
    };
    std::string block;
    for (const auto& l : lines)
        putLine(block, l.id, l.id - 1 - kLinesPerBlock, l.pos, l.text);
    // Offset 0, place code 0, then the text's length, 8 for "5 12 Ann".
    EXPECT_EQ(block.substr(0, 3), bytes({0, 0, 8}));
    std::string_view in(block);
    // Starts at the id just before the block's first. Each id read then becomes the floor for the
    // next, so ids must rise, though gaps such as 66 to 70 are fine.
    std::int64_t after = kLinesPerBlock;
    for (const auto& l : lines) {
        BlockLine line{};
        ASSERT_TRUE(takeLine(in, 1, after, line)) << l.id;
        EXPECT_EQ(line.id, l.id);
        EXPECT_EQ(line.pos, l.pos);
        EXPECT_EQ(line.text, l.text);
        after = line.id;
    }
    EXPECT_TRUE(in.empty());
}

TEST(Codec, BlockLinesTheWriterNeverMakesAreRefused)
{
    // Size is passed apart from the text so that a row can claim more bytes than it has. The place
    // code is always 0.
    const auto line = [](std::int64_t offset, std::string_view text, std::uint64_t size) {
        std::string out;
        putNumber(out, static_cast<std::uint64_t>(offset));
        putNumber(out, 0);
        putNumber(out, size);
        return out + std::string(text);
    };
    // In block 0 an offset of 3 means id 4, so an after of 4 makes it a repeat, while an after of
    // 0 leaves the other rows to fail on their text or place.
    const struct {
        std::string bytes;
        std::int64_t after;
        const char* why;
    } refused[] = {
        {line(kLinesPerBlock, "a", 1), 0, "an offset past the block"},
        {line(3, "a", 1), 4, "an id not after the one before"},
        {line(3, "a", 2), 0, "a text cut short"},
        {line(3, std::string(kMaxTextLength + 1, 'a'), kMaxTextLength + 1), 0, "a text past a line's length"},
        {line(3, "a\rb", 3), 0, "a CR in a line"},
        {line(3, "a\x1A", 2), 0, "a Ctrl-Z in a line"},
        {bytes({3, 0x80}), 0, "a place cut short"},
    };
    for (const auto& c : refused) {
        std::string_view in(c.bytes);
        BlockLine taken{};
        EXPECT_FALSE(takeLine(in, 0, c.after, taken)) << c.why;
    }
}

TEST(Codec, SumsAreThoseOfFilesAlreadyWritten)
{
    // A store on the disk keeps these: the sums may never change.
    EXPECT_EQ(textSum(""), 1385301425);
    EXPECT_EQ(textSum("5 12 Ann"), 1213754694);
    // The same text as the line above with a different sum: the block's number goes into blockSum.
    // The value is above INT32_MAX, so it needs a wider type than a signed 32-bit one.
    EXPECT_EQ(blockSum(0, "5 12 Ann"), 3597604095);
}

TEST(Codec, SumsSeeEveryBitTheLengthAndTheBlock)
{
    const std::string text = "A line of a roster, some 40 bytes long.";
    const std::int64_t sum = textSum(text);
    // Flips each of the 312 bits of the 39-byte text in turn, each time from a fresh copy.
    for (std::size_t at = 0; at < text.size(); ++at)
        for (int bit = 0; bit < 8; ++bit) {
            std::string changed = text;
            changed[at] = static_cast<char>(changed[at] ^ (1 << bit));
            ASSERT_NE(textSum(changed), sum) << at << " " << bit;
        }
    EXPECT_NE(textSum(text + '\0'), sum);
    // Nothing but zeros, so only the length can tell these two apart.
    EXPECT_NE(textSum(std::string(8, '\0')), textSum(std::string(9, '\0')));
    // The sum is held in a signed 64-bit integer but must stay within 32 unsigned bits.
    EXPECT_GE(sum, 0);
    EXPECT_LE(sum, 0xFFFFFFFF);
    // Equal text in two blocks must differ, so that one block's content cannot pass for another's.
    EXPECT_NE(blockSum(1, text), blockSum(2, text));
}

} // namespace
} // namespace orvanel::store
