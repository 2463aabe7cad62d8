// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "session/Journal.h"

#include "core/RosterLine.h"
#include "files/LineSplitter.h"
#include "files/SmallFile.h"
#include "files/SystemCalls.h"
#include "session/Session.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvanel {

namespace {

constexpr std::string_view kHeader = "Orvanel journal 1\n";
// "end " and eight hexadecimal digits of the checksum, and the line's end.
constexpr std::size_t kTrailer = 13;
// Counts and numbers past these are no journal of ours.
constexpr std::int64_t kMaxNotes = 1000;
constexpr std::int64_t kMaxNumber = 1'000'000'000;

// CRC-32 (IEEE), carried on from the one of the bytes before.
std::uint32_t Crc32(std::string_view bytes, std::uint32_t before = 0)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = before ^ 0xFFFFFFFFu;
    for (const char byte : bytes)
        crc = table[(crc ^ static_cast<unsigned char>(byte)) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Writes counted bytes and numbers straight into room made for them at
// once: a full roster is a megabyte and more, and every change of it waits
// for this on the window's thread.
class Packer {
public:
    explicit Packer(std::size_t most)
    {
        out_.resize(most);
        at_ = out_.data();
    }
    void counted(std::string_view bytes)
    {
        room(bytes.size() + kDigits + 2);
        at_ = std::to_chars(at_, at_ + kDigits, bytes.size()).ptr;
        *at_++ = ' ';
        std::memcpy(at_, bytes.data(), bytes.size());
        at_ += bytes.size();
        *at_++ = '\n';
    }
    void raw(std::string_view bytes)
    {
        room(bytes.size());
        std::memcpy(at_, bytes.data(), bytes.size());
        at_ += bytes.size();
    }
    void digits(std::int64_t value)
    {
        room(kDigits);
        at_ = std::to_chars(at_, at_ + kDigits, value).ptr;
    }
    void number(std::int64_t value)
    {
        digits(value);
        *at_++ = '\n';
    }
    // "key value", a line of its own.
    void field(std::string_view key, std::int64_t value)
    {
        raw(key);
        raw(" ");
        number(value);
    }
    // Room for n bytes to be written at the pointer returned, then put()
    // with where they ended.
    char* take(std::size_t n)
    {
        room(n);
        return at_;
    }
    void put(char* end) { at_ = end; }
    std::string done()
    {
        out_.resize(static_cast<std::size_t>(at_ - out_.data()));
        return std::move(out_);
    }
    // The room an entry takes besides its bytes, as a rule: a count or
    // number of ten digits at most, then a space or a line's end, and for
    // counted bytes their line's end. Past what was foreseen it grows.
    static constexpr std::size_t kRoom = 12;

private:
    static constexpr std::size_t kDigits = 20;

    void room(std::size_t wanted)
    {
        const auto used = static_cast<std::size_t>(at_ - out_.data());
        if (out_.size() - used >= wanted + 1)
            return;
        out_.resize(2 * out_.size() + wanted + 1);
        at_ = out_.data() + used;
    }

    std::string out_;
    char* at_;
};

std::string EncodeHead(const Session& session, std::int64_t written, bool clean, bool withTime)
{
    const Tracker& tracker = session.tracker();
    Packer out(256 + session.fileName().size());
    out.raw(kHeader);
    if (withTime)
        out.field("written", written);
    out.field("clean", clean ? 1 : 0);
    out.field("saved", session.isSaved() ? 1 : 0);
    out.raw("file ");
    out.counted(session.fileName());
    out.field("phase", tracker.Phase());
    out.field("turn", tracker.Combat().Turn());
    out.field("showing-previous", tracker.ShowingPrevious() ? 1 : 0);
    return out.done();
}

std::string Counted(std::string_view key, std::size_t count)
{
    Packer out(key.size() + Packer::kRoom + 1);
    out.field(key, static_cast<std::int64_t>(count));
    return out.done();
}

// Lines first to first + count - 1, each "<length> <bytes>".
std::string EncodeRun(const Tracker& tracker, int first, int count)
{
    std::size_t size = 0;
    tracker.Roster().ForEachIn(first, count, [&](const std::string& line) { size += line.size() + Packer::kRoom; });
    Packer out(size);
    tracker.Roster().ForEachIn(first, count, [&](const std::string& line) { out.counted(line); });
    return out.done();
}

std::string EncodeLines(const Tracker& tracker)
{
    return Counted("lines", static_cast<std::size_t>(tracker.LineCount())) + EncodeRun(tracker, 0, tracker.LineCount());
}

// An order's names, without its count.
std::string EncodeNames(const Order& order)
{
    std::size_t size = 0;
    for (const auto& name : order)
        size += name.size() + Packer::kRoom;
    Packer out(size);
    for (const auto& name : order)
        out.counted(name);
    return out.done();
}

std::string EncodeOrderLines(const std::vector<int>& lines)
{
    const std::string head = Counted("order-lines", lines.size());
    Packer out(lines.size() * Packer::kRoom + head.size());
    out.raw(head);
    for (const int line : lines)
        out.number(line);
    return out.done();
}

std::string EncodeCombat(const Tracker& tracker)
{
    // Only those with any state; after a few phases that is most of those
    // who act, so each is packed straight into its room.
    const auto& combatants = tracker.Combat().Current().combatants;
    std::vector<int> marked;
    std::size_t size = 32;
    for (std::size_t i = 0; i < combatants.size(); ++i)
        if (combatants[i].Marked()) {
            marked.push_back(static_cast<int>(i));
            // The line, the flags and deeds with their spaces, the notes' count.
            size += Packer::kRoom + 8 + kPhases + 3 + Packer::kRoom;
            for (const Note& note : combatants[i].notes)
                size += Packer::kRoom + 3 + Packer::kRoom + note.text.size();
        }
    const std::string head = Counted("combatants", marked.size());
    Packer out(size + head.size());
    out.raw(head);
    for (const int line : marked) {
        const Combatant& c = combatants[static_cast<std::size_t>(line)];
        // Written in place: most of a full roster after a few phases.
        char* at = out.take(Packer::kRoom + 8 + kPhases + 3 + Packer::kRoom);
        at = std::to_chars(at, at + 10, line).ptr;
        *at++ = ' ';
        // A pending deed's digit is its place in the queue (1 or 2).
        const auto place = [&c](Deed deed) { return c.pending[0] == deed ? '1' : c.pending[1] == deed ? '2' : '0'; };
        for (const char flag : {c.acted ? '1' : '0', c.holding ? '1' : '0', place(Deed::Aborted), c.aborted ? '1' : '0',
                 place(Deed::Recovers), c.recovering ? '1' : '0', c.out ? '1' : '0', c.hidden ? '1' : '0'})
            *at++ = flag;
        *at++ = ' ';
        // The deeds as digits, twelve at once: this loop is most of a
        // full roster's record.
        static_assert(sizeof(Deed) == 1);
        std::memcpy(at, c.past.data(), kPhases);
        for (int i = 0; i < kPhases; ++i)
            at[i] = static_cast<char>(at[i] + '0');
        at += kPhases;
        *at++ = ' ';
        at = std::to_chars(at, at + 10, c.notes.size()).ptr;
        *at++ = '\n';
        out.put(at);
        for (const Note& note : c.notes) {
            out.digits(note.phasesLeft);
            out.raw(note.ended ? " 1 " : " 0 ");
            out.counted(note.text);
        }
    }
    return out.done();
}

std::string Trailer(const std::vector<std::shared_ptr<const std::string>>& parts)
{
    std::uint32_t crc = 0;
    bool first = true;
    for (const auto& part : parts) {
        crc = Crc32(*part, first ? 0 : crc);
        first = false;
    }
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "end %08x\n", crc);
    return text.data();
}

using Piece = std::shared_ptr<const std::string>;

Piece MakePart(std::string bytes)
{
    return std::make_shared<const std::string>(std::move(bytes));
}

// The parts in the journal's order: head, lines, the order's count, its
// names, its lines, the order before's count and names, the combat.
enum PartIndex {
    kHeadPart,
    kLinesPart,
    kOrderCount,
    kOrderNames,
    kOrderLines,
    kPreviousCount,
    kPreviousNames,
    kCombatPart,
    kParts
};

std::vector<Piece> Sections(const Session& session, std::int64_t written, bool clean, bool withTime)
{
    const Tracker& tracker = session.tracker();
    std::vector<Piece> parts(kParts);
    parts[kHeadPart] = MakePart(EncodeHead(session, written, clean, withTime));
    parts[kLinesPart] = MakePart(EncodeLines(tracker));
    parts[kOrderCount] = MakePart(Counted("order", tracker.PhaseOrder().size()));
    parts[kOrderNames] = MakePart(EncodeNames(tracker.PhaseOrder()));
    parts[kOrderLines] = MakePart(EncodeOrderLines(tracker.PhaseOrderLines()));
    parts[kPreviousCount] = MakePart(Counted("previous", tracker.PreviousOrder().size()));
    parts[kPreviousNames] = MakePart(EncodeNames(tracker.PreviousOrder()));
    parts[kCombatPart] = MakePart(EncodeCombat(tracker));
    return parts;
}

std::string Joined(const std::vector<std::shared_ptr<const std::string>>& parts)
{
    std::size_t size = kTrailer;
    for (const auto& part : parts)
        size += part->size();
    std::string bytes;
    bytes.reserve(size);
    for (const auto& part : parts)
        bytes += *part;
    bytes += Trailer(parts);
    return bytes;
}

// Reads a record's fields in turn; the first thing out of place ends it.
class Reader {
public:
    explicit Reader(std::string_view bytes)
        : rest_(bytes)
    { }

    bool ok() const { return ok_; }
    bool atEnd() const { return rest_.empty(); }

    void literal(std::string_view text)
    {
        if (!ok_ || rest_.substr(0, text.size()) != text)
            ok_ = false;
        else
            rest_.remove_prefix(text.size());
    }
    std::int64_t integer(std::int64_t least, std::int64_t most)
    {
        std::int64_t value = 0;
        if (!ok_)
            return least;
        const auto [end, error] = std::from_chars(rest_.data(), rest_.data() + rest_.size(), value);
        if (error != std::errc() || end == rest_.data() || value < least || value > most) {
            ok_ = false;
            return least;
        }
        rest_.remove_prefix(static_cast<std::size_t>(end - rest_.data()));
        return value;
    }
    std::int64_t number(std::string_view key, std::int64_t least, std::int64_t most)
    {
        if (!key.empty()) {
            literal(key);
            literal(" ");
        }
        const std::int64_t value = integer(least, most);
        literal("\n");
        return value;
    }
    std::string counted()
    {
        const auto size = static_cast<std::size_t>(integer(0, static_cast<std::int64_t>(kMaxJournalBytes)));
        literal(" ");
        if (!ok_ || rest_.size() < size + 1) {
            ok_ = false;
            return {};
        }
        std::string bytes(rest_.substr(0, size));
        rest_.remove_prefix(size);
        literal("\n");
        return bytes;
    }
    char byte()
    {
        if (!ok_ || rest_.empty()) {
            ok_ = false;
            return '\0';
        }
        const char c = rest_.front();
        rest_.remove_prefix(1);
        return c;
    }

private:
    std::string_view rest_;
    bool ok_ = true;
};

bool DecodeCombatant(Reader& in, Combatant& c)
{
    in.literal(" ");
    bool aborts = false;
    bool stunned = false;
    char places[2] = {};
    for (bool* flag : {&c.acted, &c.holding, &aborts, &c.aborted, &stunned, &c.recovering, &c.out, &c.hidden}) {
        const char digit = in.byte();
        const bool queued = flag == &aborts || flag == &stunned;
        if (digit != '0' && digit != '1' && !(queued && digit == '2'))
            return false;
        *flag = digit != '0';
        if (queued)
            places[flag == &aborts ? 0 : 1] = digit;
    }
    // The queue of pending deeds: places 1 and 2, each taken once, no gap.
    c.pending = {};
    for (const int kind : {0, 1})
        if (places[kind] != '0') {
            Deed& at = c.pending[static_cast<std::size_t>(places[kind] - '1')];
            if (at != Deed::None)
                return false;
            at = kind == 0 ? Deed::Aborted : Deed::Recovers;
        }
    if (c.pending[0] == Deed::None && c.pending[1] != Deed::None)
        return false;
    in.literal(" ");
    for (Deed& deed : c.past) {
        const char digit = in.byte();
        if (digit < '0' || digit > '0' + static_cast<int>(Deed::Out))
            return false;
        deed = static_cast<Deed>(digit - '0');
    }
    in.literal(" ");
    const auto notes = in.number("", 0, kMaxNotes);
    for (std::int64_t i = 0; i < notes && in.ok(); ++i) {
        Note note;
        note.phasesLeft = static_cast<int>(in.integer(0, kMaxNumber));
        in.literal(" ");
        const char ended = in.byte();
        note.ended = ended == '1';
        if (ended != '0' && ended != '1')
            return false;
        in.literal(" ");
        note.text = in.counted();
        c.notes.push_back(std::move(note));
    }
    return in.ok();
}

QString ReasonOf(const FileError& failure)
{
    // The save's message ends in the system's reason.
    const QString& text = failure.Text();
    const qsizetype colon = text.lastIndexOf(QStringLiteral(": "));
    return colon < 0 ? text : text.mid(colon + 2);
}

} // namespace

std::vector<std::shared_ptr<const std::string>> JournalSections(
    const Session& session, std::int64_t written, bool clean)
{
    return Sections(session, written, clean, true);
}

std::string EncodeSession(const Session& session, std::int64_t written, bool clean)
{
    return Joined(Sections(session, written, clean, true));
}

std::string SessionDigest(const Session& session)
{
    const std::string bytes = Joined(Sections(session, 0, false, false));
    std::array<char, 32> digest{};
    std::snprintf(digest.data(), digest.size(), "%08x-%zu", Crc32(bytes), bytes.size());
    return digest.data();
}

std::optional<JournalRecord> DecodeJournal(std::string_view bytes, QString* why)
{
    const auto fail = [why](const char* reason) {
        if (why)
            *why = QObject::tr(reason);
        return std::nullopt;
    };
    if (bytes.substr(0, kHeader.size()) != kHeader) {
        if (bytes.substr(0, 16) == kHeader.substr(0, 16))
            return fail("it was written by another version of Orvanel");
        return fail("it is not a session journal");
    }
    if (bytes.size() < kHeader.size() + kTrailer)
        return fail("it is cut short");
    const std::string_view body = bytes.substr(0, bytes.size() - kTrailer);
    std::array<char, 16> crc{};
    std::snprintf(crc.data(), crc.size(), "end %08x\n", Crc32(body));
    if (bytes.substr(body.size()) != std::string_view(crc.data(), kTrailer))
        return fail("it is cut short or damaged");

    Reader in(body.substr(kHeader.size()));
    JournalRecord record;
    record.written = in.number("written", 0, INT64_MAX);
    record.clean = in.number("clean", 0, 1) == 1;
    record.saved = in.number("saved", 0, 1) == 1;
    in.literal("file ");
    record.file = in.counted();
    record.turn.phase = static_cast<int>(in.number("phase", 1, kPhases));
    record.turn.combat.turn = static_cast<int>(in.number("turn", 1, kMaxNumber));
    record.turn.showingPrevious = in.number("showing-previous", 0, 1) == 1;
    const auto lines = in.number("lines", 0, Tracker::kMaxLines);
    for (std::int64_t i = 0; i < lines && in.ok(); ++i)
        record.lines.push_back(in.counted());
    const auto order = in.number("order", 0, lines);
    for (std::int64_t i = 0; i < order && in.ok(); ++i)
        record.turn.phaseOrder.push_back(in.counted());
    if (in.number("order-lines", order, order) != order)
        return fail("it is damaged");
    for (std::int64_t i = 0; i < order && in.ok(); ++i)
        record.turn.phaseLines.push_back(static_cast<int>(in.number("", 0, lines - 1)));
    const auto previous = in.number("previous", 0, Tracker::kMaxLines);
    for (std::int64_t i = 0; i < previous && in.ok(); ++i)
        record.turn.previousOrder.push_back(in.counted());
    record.turn.combat.combatants.resize(static_cast<std::size_t>(lines));
    const auto marked = in.number("combatants", 0, lines);
    std::int64_t last = -1;
    for (std::int64_t i = 0; i < marked && in.ok(); ++i) {
        const std::int64_t line = in.integer(last + 1, lines - 1);
        if (!in.ok() || !DecodeCombatant(in, record.turn.combat.combatants[static_cast<std::size_t>(line)]))
            return fail("it is damaged");
        last = line;
    }
    if (!in.ok() || !in.atEnd())
        return fail("it is damaged");
    return record;
}

bool StillSaved(const JournalRecord& record)
{
    if (!record.saved || record.file.empty())
        return false;
    std::string bytes;
    if (ReadSmallFile(record.file, kMaxRosterFileBytes, bytes) != 0)
        return false;
    // What a Save of the recorded lines writes, in their recorded order: a
    // Make Edit keeps its line's place, and a Save writes it there.
    Roster lines;
    lines.Assign(record.lines);
    if (bytes == JoinRosterLines(lines))
        return true;
    // Or the roster a Load of the file gives: one written by hand need not
    // be in the roster's order, nor end its lines with CR LF.
    std::vector<std::string> read = SplitRosterBytes(bytes);
    if (read.size() != record.lines.size())
        return false;
    SortRosterLines(read);
    return read == record.lines;
}

// --- The writer ---

JournalWriter::JournalWriter(FileName path, Threading threading)
    : path_(std::move(path))
{
    if (threading == Threading::Own)
        thread_ = std::thread([this] { run(); });
}

JournalWriter::~JournalWriter()
{
    if (thread_.joinable()) {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
}

void JournalWriter::setListener(std::function<void(const std::optional<FileError>&)> listener)
{
    const std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
}

void JournalWriter::put(Parts parts)
{
    if (!thread_.joinable()) {
        write(parts);
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        waiting_ = std::move(parts);
    }
    wake_.notify_all();
}

void JournalWriter::flush()
{
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return !waiting_ && !writing_; });
}

void JournalWriter::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        // What is waiting is written before the writer stops.
        wake_.wait(lock, [this] { return waiting_ || stopping_; });
        if (!waiting_)
            return;
        Parts parts = std::move(*waiting_);
        waiting_.reset();
        writing_ = true;
        lock.unlock();
        write(parts);
        lock.lock();
        writing_ = false;
        done_.notify_all();
    }
}

void JournalWriter::write(const Parts& parts)
{
    std::optional<FileError> failure;
    try {
        // A warning that the folder did not sync leaves the journal in place.
        (void)ReplaceFile(path_, Joined(parts), Links::Refuse);
    } catch (const FileError& error) {
        failure = error;
    }
    std::function<void(const std::optional<FileError>&)> listener;
    {
        std::unique_lock lock(mutex_, std::defer_lock);
        if (thread_.joinable())
            lock.lock();
        listener = listener_;
    }
    if (listener)
        listener(failure);
}

// --- The shelf ---

FileName JournalShelf::UserFolder()
{
    const QByteArray state = qgetenv("XDG_STATE_HOME");
    // Only an absolute path counts, as the base directory rules say.
    if (!state.isEmpty() && state.startsWith('/'))
        return state.toStdString() + "/orvanel";
    return QFile::encodeName(QDir::homePath()).toStdString() + "/.local/state/orvanel";
}

JournalShelf::JournalShelf(FileName folder)
    : folder_(std::move(folder))
{ }

JournalShelf::~JournalShelf()
{
    release(own_);
}

namespace {

FileName LockOf(const FileName& journal)
{
    return journal.substr(0, journal.size() - std::strlen(".journal")) + ".lock";
}

// The lock of a journal, taken without waiting: -1 while its program runs.
int TakeLock(const FileName& journal)
{
    const int fd = ::open(LockOf(journal).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

std::vector<JournalShelf::Left> JournalShelf::leftBehind()
{
    std::vector<Left> left;
    DIR* dir = ::opendir(folder_.c_str());
    if (!dir)
        return left;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name.size() <= 8 || name.substr(name.size() - 8) != ".journal")
            continue;
        const FileName journal = folder_ + "/" + std::string(name);
        if (journal == own_.journal)
            continue;
        struct stat info { };
        if (::lstat(journal.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        const int lock = TakeLock(journal);
        if (lock < 0)
            continue;
        left.push_back({journal, lock, static_cast<std::int64_t>(info.st_mtime)});
    }
    ::closedir(dir);
    std::sort(left.begin(), left.end(), [](const Left& a, const Left& b) { return a.modified > b.modified; });
    return left;
}

FileName JournalShelf::own()
{
    if (!own_.journal.empty())
        return own_.journal;
    // The folder and those above it, made as the bytes name them; the
    // journal's own folder is the user's alone.
    for (std::size_t slash = folder_.find('/', 1);; slash = folder_.find('/', slash + 1)) {
        const FileName part = folder_.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            throw FileError(QString::fromLocal8Bit(std::strerror(errno)));
        if (slash == FileName::npos)
            break;
    }
    struct stat info { };
    if (::stat(folder_.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        throw FileError(QString::fromLocal8Bit(std::strerror(ENOTDIR)));
    FileName journal = folder_ + "/" + std::to_string(::getpid()) + "-"
        + std::to_string(QDateTime::currentMSecsSinceEpoch()) + ".journal";
    const int lock = TakeLock(journal);
    if (lock < 0)
        throw FileError(QString::fromLocal8Bit(std::strerror(errno)));
    own_ = {journal, lock, 0};
    return journal;
}

void JournalShelf::adopt(Left left)
{
    release(own_);
    own_ = std::move(left);
}

void JournalShelf::remove(Left& left)
{
    if (left.journal.empty())
        return;
    System().Unlink(left.journal.c_str());
    System().Unlink(LockOf(left.journal).c_str());
    release(left);
}

FileName JournalShelf::setAside(Left& left)
{
    FileName aside = left.journal + ".damaged";
    // Where it could not be moved aside, it is kept where it is.
    if (System().Rename(left.journal.c_str(), aside.c_str()) != 0)
        aside = left.journal;
    else
        System().Unlink(LockOf(left.journal).c_str());
    release(left);
    return aside;
}

void JournalShelf::release(Left& left)
{
    if (left.lock >= 0)
        ::close(left.lock);
    left.lock = -1;
}

void JournalShelf::removeOwn()
{
    remove(own_);
    own_ = {};
}

// --- The session's journal ---

SessionJournal::SessionJournal(
    Session& session, JournalShelf& shelf, JournalWriter::Threading threading, QObject* parent)
    : QObject(parent)
    , session_(session)
    , shelf_(shelf)
    , timer_(new QTimer(this))
{
    // A tenth of a second gathers a burst of changes into one record, well
    // within the half second a change may wait to be on the disk.
    timer_->setSingleShot(true);
    timer_->setInterval(100);
    connect(timer_, &QTimer::timeout, this, &SessionJournal::record);
    try {
        writer_ = std::make_unique<JournalWriter>(shelf_.own(), threading);
        writer_->setListener([this](const std::optional<FileError>& failure) {
            // Told on the window's thread, whichever thread wrote.
            QMetaObject::invokeMethod(
                this, [this, failure] { written(failure); }, Qt::AutoConnection);
        });
    } catch (const FileError& failure) {
        QTimer::singleShot(0, this, [this, failure] { written(failure); });
    }
    // Each change re-records only the parts it touched: a mark on a full
    // roster costs the combat's part, not the roster's.
    connect(&session_, &Session::turnChanged, this, [this] { touch(kOrders | kPrevious | kCombat); });
    connect(&session_, &Session::rosterReset, this, [this] {
        runsAnew();
        touch(kAll);
    });
    connect(&session_, &Session::fileNameChanged, this, [this] { touch(0); });
    connect(&session_, &Session::savedChanged, this, [this] { touch(0); });
    connect(&session_, &Session::combatChanged, this, [this] { touch(kCombat); });
    connect(&session_, &Session::linesInserted, this, [this](int first, int last) {
        runsInserted(first, last);
        touch(kLines | kOrders | kCombat);
    });
    connect(&session_, &Session::linesRemoved, this, [this](int first, int last) {
        runsRemoved(first, last);
        touch(kLines | kOrders | kCombat);
    });
    connect(&session_, &Session::lineReplaced, this, [this](int line) {
        runChanged(line);
        touch(kLines);
    });
    runsAnew();
}

namespace {

// Lines a run holds when made; one grown to twice that is made anew.
constexpr int kRunLines = 256;

} // namespace

void SessionJournal::runsAnew()
{
    runs_.clear();
    for (int left = session_.tracker().LineCount(); left > 0; left -= kRunLines)
        runs_.push_back({std::min(left, kRunLines), nullptr});
}

void SessionJournal::runsInserted(int first, int last)
{
    // Into the run that holds the line before them, or the first.
    int start = 0;
    for (Run& run : runs_) {
        if (first <= start + run.count) {
            run.count += last - first + 1;
            run.bytes.reset();
            return;
        }
        start += run.count;
    }
    runs_.push_back({last - first + 1, nullptr});
}

void SessionJournal::runsRemoved(int first, int last)
{
    // The indices are those before the removal, as the runs still count.
    int start = 0;
    for (Run& run : runs_) {
        const int end = start + run.count;
        const int from = std::max(first, start);
        const int to = std::min(last + 1, end);
        if (from < to) {
            run.count -= to - from;
            run.bytes.reset();
        }
        start = end;
    }
    std::erase_if(runs_, [](const Run& run) { return run.count == 0; });
}

void SessionJournal::runChanged(int line)
{
    int start = 0;
    for (Run& run : runs_) {
        if (line < start + run.count) {
            run.bytes.reset();
            return;
        }
        start += run.count;
    }
}

SessionJournal::~SessionJournal()
{
    // Whatever waits is written: the program may end without Exit.
    if (timer_->isActive() && !ended_)
        record();
    if (writer_)
        writer_->flush();
}

void SessionJournal::touch(unsigned parts)
{
    changed_ |= parts;
    schedule();
}

void SessionJournal::schedule()
{
    if (!ended_ && writer_ && !timer_->isActive())
        timer_->start();
}

void SessionJournal::record()
{
    timer_->stop();
    if (!writer_)
        return;
    const Tracker& tracker = session_.tracker();
    const auto now = QDateTime::currentSecsSinceEpoch();
    if (parts_.empty()) {
        parts_ = JournalSections(session_, now, false);
    } else {
        parts_[kHeadPart] = MakePart(EncodeHead(session_, now, false, true));
        if ((changed_ & kOrders) != 0)
            parts_[kOrderLines] = MakePart(EncodeOrderLines(tracker.PhaseOrderLines()));
        if ((changed_ & kCombat) != 0)
            parts_[kCombatPart] = MakePart(EncodeCombat(tracker));
    }
    // An order is put in bytes once: at a Next Phase the order before is
    // the order of the phase before, and a step back brings both back.
    const auto names = [&](std::uint64_t id, const Order& order) {
        for (const auto& [known, part] : names_)
            if (known == id)
                return Piece(part);
        Piece part = MakePart(EncodeNames(order));
        names_.insert(names_.begin(), std::pair(id, part));
        return part;
    };
    if (orderIds_ != std::pair(tracker.PhaseOrderId(), tracker.PreviousOrderId())) {
        parts_[kOrderCount] = MakePart(Counted("order", tracker.PhaseOrder().size()));
        parts_[kOrderNames] = names(tracker.PhaseOrderId(), tracker.PhaseOrder());
        parts_[kPreviousCount] = MakePart(Counted("previous", tracker.PreviousOrder().size()));
        parts_[kPreviousNames] = names(tracker.PreviousOrderId(), tracker.PreviousOrder());
        orderIds_ = {tracker.PhaseOrderId(), tracker.PreviousOrderId()};
        // The names kept are those of the last few orders only.
        if (names_.size() > 4)
            names_.resize(4);
    }
    changed_ = 0;

    // The lines, run by run; a run grown large is cut anew.
    int counted = 0;
    for (const Run& run : runs_)
        counted += run.count;
    if (counted != tracker.LineCount())
        runsAnew();
    for (std::size_t i = 0; i < runs_.size(); ++i)
        if (runs_[i].count > 2 * kRunLines) {
            const int rest = runs_[i].count - kRunLines;
            runs_[i] = {kRunLines, nullptr};
            runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(i) + 1, Run{rest, nullptr});
        }
    JournalWriter::Parts parts
        = {parts_[kHeadPart], MakePart(Counted("lines", static_cast<std::size_t>(tracker.LineCount())))};
    int start = 0;
    for (Run& run : runs_) {
        if (!run.bytes)
            run.bytes = MakePart(EncodeRun(tracker, start, run.count));
        parts.push_back(run.bytes);
        start += run.count;
    }
    parts.insert(parts.end(), parts_.begin() + kOrderCount, parts_.end());
    writer_->put(std::move(parts));
}

void SessionJournal::flush()
{
    record();
    if (writer_)
        writer_->flush();
}

void SessionJournal::end()
{
    if (ended_)
        return;
    ended_ = true;
    timer_->stop();
    if (!writer_)
        return;
    const bool resumable
        = session_.tracker().Combat().InProgress() && session_.isSaved() && !session_.fileName().empty();
    if (resumable)
        writer_->put(JournalSections(session_, QDateTime::currentSecsSinceEpoch(), true));
    writer_->flush();
    writer_.reset();
    if (!resumable)
        shelf_.removeOwn();
}

void SessionJournal::written(const std::optional<FileError>& failure)
{
    if (!failure) {
        failing_ = false;
        return;
    }
    // Said once, until a journal is written again.
    if (failing_)
        return;
    failing_ = true;
    emit failed(tr("The session journal cannot be written (%1). Orvanel goes on, but if it is stopped before the "
                   "next Save, the changes since are lost")
                    .arg(ReasonOf(*failure)));
}

} // namespace orvanel
