// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "session/SessionDigest.h"

#include "session/Session.h"

#include <cstdint>
#include <cstdio>
#include <string_view>

namespace orvanel {

namespace {

// FNV-1a over counted fields.
class Digest {
public:
    // The length goes in ahead of the bytes, so neighbouring fields cannot run together: "ab" then
    // "c" and "a" then "bc" feed different bytes.
    void add(std::string_view bytes)
    {
        number(static_cast<std::int64_t>(bytes.size()));
        raw(bytes);
    }
    // Hashes the eight bytes as they lie in memory, so digests compare only between machines of
    // the same byte order.
    void number(std::int64_t value) { raw(std::string_view(reinterpret_cast<const char*>(&value), sizeof value)); }
    std::string text() const
    {
        // The longest result is 16 hex digits, a dash, 20 characters of a signed 64-bit number and
        // the closing zero: 38 bytes.
        char out[40];
        std::snprintf(
            out, sizeof out, "%016llx-%lld", static_cast<unsigned long long>(hash_), static_cast<long long>(size_));
        return out;
    }

private:
    void raw(std::string_view bytes)
    {
        for (const char byte : bytes) {
            // Plain char may be signed; without the cast a byte of 0x80 or more would sign-extend
            // and flip the upper 56 bits too.
            hash_ ^= static_cast<unsigned char>(byte);
            hash_ *= 0x100000001B3ull;
        }
        // Counts length prefixes as well: add("ab") makes this 10.
        size_ += static_cast<std::int64_t>(bytes.size());
    }
    std::uint64_t hash_ = 0xCBF29CE484222325ull;
    std::int64_t size_ = 0;
};

} // namespace

std::string sessionDigest(const Session& session)
{
    const Tracker& t = session.tracker();
    Digest d;
    d.number(static_cast<std::int64_t>(session.log().earlier()));
    d.number(static_cast<std::int64_t>(session.log().size()));
    for (const LogEntry& entry : session.log().entries()) {
        for (const std::int64_t value : {std::int64_t{entry.turn}, std::int64_t{entry.phase}, entry.time,
                 static_cast<std::int64_t>(entry.source), std::int64_t{entry.hidden}})
            d.number(value);
        d.add(entry.text);
    }
    d.add(session.fileName());
    d.number(session.isSaved() ? 1 : 0);
    d.number(t.lineCount());
    t.roster().forEach([&](const std::string& line) { d.add(line); });
    d.number(t.phase());
    d.number(t.combat().turn());
    d.number(t.showingPrevious() ? 1 : 0);
    for (const Order* order : {&t.phaseOrder(), &t.previousOrder()}) {
        // The size marks where one order ends: A, B and then nothing must differ from A and then
        // B.
        d.number(static_cast<std::int64_t>(order->size()));
        for (const auto& name : *order)
            d.add(name);
    }
    for (const int line : t.phaseOrderLines())
        d.number(line);
    for (int line = 0; line < t.combat().count(); ++line) {
        const Combatant& c = t.combat().at(line);
        if (!c.marked())
            continue;
        d.number(line);
        for (const bool flag : {c.acted, c.holding, c.aborted, c.recovering, c.out, c.hidden, c.notesShown})
            d.number(flag ? 1 : 0);
        d.number(static_cast<int>(c.countersShown));
        // Both slots go in, Deed::None included, so no count is needed here, unlike the notes and
        // counters below.
        for (const Deed deed : c.pending)
            d.number(static_cast<int>(deed));
        for (const Deed deed : c.past)
            d.number(static_cast<int>(deed));
        d.number(static_cast<std::int64_t>(c.notes.size()));
        for (const Note& note : c.notes) {
            d.add(note.text);
            d.number(note.phasesLeft);
            d.number(note.ended ? 1 : 0);
        }
        d.number(static_cast<std::int64_t>(c.counters.size()));
        for (const Counter& counter : c.counters) {
            d.add(counter.name);
            for (const int value : {counter.value, counter.maximum, counter.recovery, counter.outAtZero ? 1 : 0})
                d.number(value);
        }
    }
    return d.text();
}

} // namespace orvanel
