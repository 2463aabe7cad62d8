// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// The session store as its callers see it: a database opened for writing
// and its changes, a database read back, and what a record's roster file
// still holds.

#include "files/LineSplitter.h"
#include "files/SmallFile.h"
#include "files/SystemCalls.h"
#include "session/SessionStore.h"
#include "session/store/Codec.h"
#include "session/store/Image.h"
#include "session/store/Reader.h"
#include "session/store/StoreError.h"
#include "session/store/Writer.h"

#include "core/Roster.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace orvanel {

void StoreChange::packLine(std::int64_t id, std::int64_t pos, std::string_view text)
{
    const std::int64_t block = (id - 1) / kLinesPerBlock;
    if (packed.empty() || packed.back().block != block) {
        packed.push_back({block, {}});
        packed.back().lines.reserve(static_cast<std::size_t>(kLinesPerBlock) * 32);
    }
    store::putLine(packed.back().lines, id, id - 1 - block * kLinesPerBlock, pos, text);
}

SessionStore::SessionStore(const FileName& path, Kind kind)
{
    // Made the user's alone before the database sees it; the log and its
    // index take the database's mode.
    const int fd = calls().open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        throw store::StoreError::ofSystem(errno);
    struct stat info { };
    const bool regular = calls().fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    // Nothing in it yet, and no log beside it that a database could take.
    struct stat log { };
    fresh_ = regular && info.st_size == 0 && calls().lstat((path + "-wal").c_str(), &log) != 0;
    (void)calls().fchmod(fd, 0600);
    calls().close(fd);
    if (!regular)
        throw store::StoreError::ofSystem(EINVAL);
    db_ = std::make_unique<Database>(path, Database::Mode::ReadWrite);
    // A commit is on the disk once it returns: the log is synced at every
    // commit (FULL), the database at every checkpoint, so a power loss
    // costs at most the commit under way and never tears one.
    if (kind == Kind::Journal) {
        db_->exec("PRAGMA journal_mode=WAL");
        db_->exec("PRAGMA synchronous=FULL");
    } else {
        // A combat file is written once, as a new file that takes the old
        // one's place only when whole: a failure leaves nothing to roll
        // back but the new file, which goes. So no journal file of its own, and
        // one sync at its commit (the defensive mode keeps the journal,
        // but in memory). Pages of 16 KiB hold a full roster in a hundred
        // or so, and each table's first page, however empty, costs little.
        db_->exec("PRAGMA page_size=16384");
        db_->exec("PRAGMA cache_size=-65536");
        db_->exec("PRAGMA temp_store=MEMORY");
        db_->exec("PRAGMA journal_mode=MEMORY");
        db_->exec("PRAGMA synchronous=NORMAL");
    }
    db_->exec("PRAGMA wal_autocheckpoint=100");
    db_->exec("PRAGMA journal_size_limit=8388608");
    db_->exec("PRAGMA foreign_keys=OFF");
    // Freed pages are not zeroed where that costs writes of their own.
    db_->exec("PRAGMA secure_delete=FAST");
    writer_ = std::make_unique<store::Writer>(*db_);
}

SessionStore::~SessionStore() = default;

void SessionStore::apply(const StoreChange& change)
{
    writer_->apply(change, fresh_);
    if (change.whole)
        fresh_ = false;
}

bool nothingStored(const FileName& path)
{
    std::string image;
    if (store::readImage(path, SessionStore::Kind::Journal, image) != 0)
        return false;
    // The first commit goes to the log; the database itself may still be
    // empty.
    if (image.empty())
        return true;
    try {
        // A program ended before its first commit leaves a database with
        // no table and no mark of ours.
        auto db = store::openImage(std::move(image));
        return db->number("PRAGMA application_id") == 0 && db->number("PRAGMA user_version") == 0
            && db->number("SELECT count(*) FROM sqlite_master") == 0;
    } catch (const FileError&) {
        return false;
    }
}

namespace {

// Whether a file holds what a Save of these lines writes, in their order:
// each line's bytes and CR LF, compared a piece at a time as it is read.
// False for anything else, also for a file that does not read.
bool holdsAsSaved(const FileName& path, const std::vector<std::string>& lines)
{
    std::uint64_t expected = 0;
    for (const std::string& line : lines)
        expected += line.size() + 2;
    std::uint64_t got = 0;
    bool same = true;
    std::size_t line = 0;
    std::size_t at = 0; // in the line and its CR LF
    const int reason = readInPieces(path, expected, [&](std::string_view in) {
        got += in.size();
        while (same && !in.empty()) {
            if (line == lines.size()) {
                same = false;
                break;
            }
            const std::string_view text = lines[line];
            if (at < text.size()) {
                const std::size_t k = std::min(in.size(), text.size() - at);
                same = in.substr(0, k) == text.substr(at, k);
                at += k;
                in.remove_prefix(k);
            } else {
                same = in.front() == (at == text.size() ? '\r' : '\n');
                in.remove_prefix(1);
                if (++at == text.size() + 2) {
                    ++line;
                    at = 0;
                }
            }
        }
        return same;
    });
    return reason == 0 && same && got == expected;
}

// Whether a Load of these lines gives the recorded ones, without sorting
// them: where no two recorded lines sort as one, in strictly rising order,
// the sort of any lines has a single outcome, and it is the recorded lines
// exactly when the lines are the recorded ones in some order. Each line is
// then found among the recorded ones by its bytes, none of them twice, in
// a table of their places open-addressed by their sums. Nothing where the
// recorded lines are not so ordered: the sort decides.
std::optional<bool> sameLinesInSomeOrder(const std::vector<std::string>& read, const std::vector<std::string>& lines)
{
    for (std::size_t i = 1; i < lines.size(); ++i)
        if (compareLines(lines[i - 1], lines[i]) >= 0)
            return std::nullopt;
    std::size_t size = 16;
    while (size < 2 * lines.size())
        size *= 2;
    const std::size_t mask = size - 1;
    // Each a recorded line's place and one, 0 where none is.
    std::vector<std::uint32_t> places(size, 0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::size_t at = static_cast<std::size_t>(textSum(lines[i])) & mask;
        while (places[at] != 0)
            at = (at + 1) & mask;
        places[at] = static_cast<std::uint32_t>(i + 1);
    }
    std::vector<bool> found(lines.size(), false);
    for (const std::string& line : read) {
        std::size_t at = static_cast<std::size_t>(textSum(line)) & mask;
        while (places[at] != 0 && lines[places[at] - 1] != line)
            at = (at + 1) & mask;
        if (places[at] == 0 || found[places[at] - 1])
            return false;
        found[places[at] - 1] = true;
    }
    // As many lines as recorded, each found once: all of them.
    return read.size() == lines.size();
}

} // namespace

bool rosterFileHolds(const JournalRecord& record)
{
    if (record.file.empty())
        return false;
    // What a Save of the recorded lines writes, in their recorded order: a
    // Make Edit keeps its line's place, and a Save writes it there.
    if (holdsAsSaved(record.file, record.lines))
        return true;
    std::string bytes;
    if (readSmallFile(record.file, kMaxRosterFileBytes, bytes) != 0)
        return false;
    // Or the roster a Load of the file gives: one written by hand need not
    // be in the roster's order, nor end its lines with CR LF. Only one read
    // whole: a Save of a part would write less than the file holds.
    std::uint8_t shortRead = ReadWhole;
    std::vector<std::string> read = splitRosterBytes(bytes, &shortRead);
    if (shortRead != ReadWhole || read.size() != record.lines.size())
        return false;
    if (const auto same = sameLinesInSomeOrder(read, record.lines))
        return *same;
    sortRosterLines(read);
    return read == record.lines;
}

std::optional<JournalRecord> readStore(const FileName& path, QString* why, SessionStore::Kind kind)
{
    using store::StoreError;
    using Reason = StoreError::Reason;
    const auto fail = [why](const StoreError& error) {
        if (why)
            *why = error.text();
        return std::nullopt;
    };
    try {
        std::string image;
        if (const int reason = store::readImage(path, kind, image); reason != 0)
            throw reason < 0       ? StoreError(Reason::Damaged)
                : reason == EINVAL ? StoreError(Reason::NotARegularFile)
                                   : StoreError::ofSystem(reason);
        if (image.empty())
            throw StoreError(Reason::CutShort);
        auto db = store::openImage(std::move(image));
        store::Reader reader(*db);
        return reader.read();
    } catch (const StoreError& error) {
        return fail(error);
    } catch (const DatabaseError& error) {
        return fail(StoreError::of(error));
    } catch (const std::exception&) {
        return fail(StoreError(Reason::Damaged));
    }
}

} // namespace orvanel
