// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "files/CharacterCsv.h"

#include "core/Combat.h"
#include "core/RosterLine.h"
#include "files/SystemCalls.h"
#include "files/Text.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <variant>

namespace orvanel {

namespace {

// This unit's texts, in a translation context of their own.
class Words {
    Q_DECLARE_TR_FUNCTIONS(CharacterCsv)
};

QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// For faults that refuse the whole file. A fault of a single record does not come here:
// parseCharacterCsv lists it among the offer's problems and reads on.
FileError importError(const FileName& name, const QString& why)
{
    return FileError(Words::tr("Unable to import \"%1\": %2").arg(displayName(name), why));
}

// The list's bytes as read: UTF-8 where every byte decodes so, else
// Windows-1252, which decodes any. Fields of printable ASCII alone, as most
// are, are taken as their bytes, never decoded.
class ListText {
public:
    explicit ListText(std::string_view bytes)
    {
        // ASCII bytes mean the same in both encodings, so utf8_ can stay true and the trial
        // decoding below is spared.
        if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            return;
        // The decoder does its work only when its result is turned into a QString, so the
        // conversion is needed although the string is dropped; hasError would have nothing to tell
        // without it.
        QStringDecoder utf8(QStringDecoder::Utf8);
        (void)QString(utf8(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size()))));
        utf8_ = !utf8.hasError();
    }
    QString decoded(std::string_view field) const
    {
        return utf8_ ? QString::fromUtf8(field.data(), static_cast<qsizetype>(field.size())) : toQString(field);
    }
    // Trimmed as QString trims: ASCII alone by its bytes.
    QString trimmed(std::string_view field) const { return decoded(field).trimmed(); }

private:
    bool utf8_ = true;
};

bool plainAscii(std::string_view field)
{
    // Control characters and DEL do not count as plain, so a name holding one goes through the
    // full name check in characterOf. The casts matter where char is signed: a byte from 0x80 up
    // would otherwise compare as negative.
    return std::all_of(field.begin(), field.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x20 && c != '\x7F' && static_cast<unsigned char>(c) < 0x80;
    });
}

bool asciiSpace(char c)
{
    // The same six characters that QString::trimmed takes for spaces within ASCII, so the quick
    // way and the decoded way trim alike.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// A field of ASCII without the spaces around it; nothing for one that holds
// any other byte.
std::optional<std::string_view> asciiTrimmed(std::string_view field)
{
    // One byte past ASCII sends the whole field the decoded way, since it may belong to a space
    // that only decoding shows, such as a no-break space at either end.
    if (!std::all_of(field.begin(), field.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::nullopt;
    while (!field.empty() && asciiSpace(field.front()))
        field.remove_prefix(1);
    while (!field.empty() && asciiSpace(field.back()))
        field.remove_suffix(1);
    return field;
}

// The separator the first line uses: the semicolon where it has more of
// them than commas, outside quotes.
char separatorOf(std::string_view text)
{
    int commas = 0;
    int semicolons = 0;
    bool quoted = false;
    for (const char c : text) {
        // A doubled quote inside a quoted title flips this twice and so leaves it as it was. In
        // name;speed;"a,b,c" two semicolons and no commas are counted.
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && (c == '\n' || c == '\r'))
            break;
        else if (!quoted && c == ',')
            ++commas;
        else if (!quoted && c == ';')
            ++semicolons;
    }
    // A tie goes to the comma, also where the line holds neither.
    return semicolons > commas ? ';' : ',';
}

// A record's fields, their strings kept from one record to the next.
class Fields {
public:
    std::size_t size() const { return used_; }
    std::string_view at(std::size_t i) const { return fields_[i]; }
    std::string& next()
    {
        // Growing the vector may move the strings, so a reference from an earlier call does not
        // outlast this one. forEachRecord holds on to the latest field alone.
        if (used_ == fields_.size())
            fields_.emplace_back();
        std::string& field = fields_[used_++];
        field.clear();
        return field;
    }
    // Only the count goes back; the strings stay with their memory for the next record, and next()
    // empties each as it is taken again.
    void clear() { used_ = 0; }

private:
    std::vector<std::string> fields_;
    std::size_t used_ = 0;
};

// Cuts the bytes into records of fields, each told with the line it starts
// on; a quoted field may hold the separator, line ends and doubled quotes.
// Every byte these look for is ASCII, which neither encoding uses within a
// character.
template <class Take> void forEachRecord(std::string_view text, char separator, Take&& take)
{
    Fields fields;
    // A record has one field open from its start, so an empty line arrives as a single empty field
    // and not as none.
    std::string* field = &fields.next();
    bool quoted = false;
    int line = 1;
    int startLine = 1;
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size; ++i) {
        const char c = text[i];
        if (quoted) {
            // Must come before the test for a closing quote: of two quotes in a row the pair
            // stands for one. "a ""b""" reads as a "b", the last quote closing the field.
            if (c == '"' && i + 1 < size && text[i + 1] == '"') {
                *field += c;
                ++i;
            } else if (c == '"') {
                // The field stays open after its closing quote, and what follows up to the
                // separator is added to it: "ab"c reads as abc.
                quoted = false;
            } else {
                // A line end of CR and LF is counted once, at its LF; a CR counts by itself only
                // where no LF follows. The bytes go into the field unchanged either way.
                if (c == '\n' || (c == '\r' && (i + 1 >= size || text[i + 1] != '\n')))
                    ++line;
                *field += c;
            }
            continue;
        }
        if (c != '"' && c != separator && c != '\r' && c != '\n') {
            // A run of ordinary bytes, taken at once.
            std::size_t end = i + 1;
            while (end < size && text[end] != '"' && text[end] != separator && text[end] != '\r' && text[end] != '\n')
                ++end;
            field->append(text.data() + i, end - i);
            // The loop's own step then lands on the byte that ended the run.
            i = end - 1;
        } else if (c == '"') {
            quoted = true;
        } else if (c == separator) {
            field = &fields.next();
        } else {
            if (c == '\r' && i + 1 < size && text[i + 1] == '\n')
                ++i;
            // The fields are lent for this call only: the clear below hands their strings to the
            // next record, so take must copy what it wants to keep.
            take(startLine, fields);
            fields.clear();
            field = &fields.next();
            startLine = ++line;
        }
    }
    // The last record may lack a line end. After a final line end there is just the one empty
    // field opened for a next record, which is not told.
    if (fields.size() > 1 || !field->empty())
        take(startLine, fields);
}

bool emptyCell(std::string_view cell, const ListText& text)
{
    const auto ascii = asciiTrimmed(cell);
    // Without an ASCII reading the cell is decoded first, as it may still hold nothing but spaces
    // of the wider kind.
    return ascii ? ascii->empty() : text.trimmed(cell).isEmpty();
}

// Whether the fields from this one on are all empty.
bool blank(const Fields& fields, std::size_t from, const ListText& text)
{
    // Starting at or past the last field finds nothing to look at and gives true, which
    // parseCharacterCsv relies on for a record of exactly the header's width.
    for (std::size_t i = from; i < fields.size(); ++i)
        if (!emptyCell(fields.at(i), text))
            return false;
    return true;
}

// A whole number as every part of the program reads one, or nothing.
std::optional<std::int32_t> numberOf(std::string_view field, const ListText& text)
{
    std::int32_t value = 0;
    if (const auto ascii = asciiTrimmed(field))
        return tryToInteger(*ascii, value) ? std::optional(value) : std::nullopt;
    // The decoded way also strips spaces outside ASCII, so a 12 with a no-break space beside it
    // reaches tryToInteger as the bare digits.
    const auto bytes = fromQString(text.trimmed(field));
    if (!bytes || !tryToInteger(*bytes, value))
        return std::nullopt;
    return value;
}

// Where each value stands in a record, as a field index taken from the header; -1 means the header
// has no such column. A counter's maximum may stay -1, while name, speed and dexterity are all
// found by the time columnsOf returns.
struct Columns {
    qsizetype name = -1;
    qsizetype speed = -1;
    qsizetype dexterity = -1;
    struct CounterColumn {
        std::string name;
        qsizetype value = -1;
        qsizetype maximum = -1;
    };
    std::vector<CounterColumn> counters;
};

// Finds the columns by title, in whatever order they stand and without regard to case. Any fault
// throws, since no record could be read reliably against a header that is in doubt.
Columns columnsOf(const QStringList& header, const FileName& file)
{
    Columns columns;
    QStringList seen;
    // Maximum columns wait here until every title has been read, so that "HP max" may stand to the
    // left of "HP".
    QList<std::pair<QString, qsizetype>> maxima;
    for (qsizetype i = 0; i < header.size(); ++i) {
        const QString title = header.at(i).trimmed();
        // A column without a title is passed over, yet it still counts towards the width each
        // record must have.
        if (title.isEmpty())
            continue;
        if (seen.contains(title, Qt::CaseInsensitive))
            throw importError(file, Words::tr("Its first line names the column \"%1\" twice").arg(title));
        seen.append(title);
        if (title.compare(QLatin1String("name"), Qt::CaseInsensitive) == 0)
            columns.name = i;
        else if (title.compare(QLatin1String("speed"), Qt::CaseInsensitive) == 0)
            columns.speed = i;
        else if (title.compare(QLatin1String("dexterity"), Qt::CaseInsensitive) == 0)
            columns.dexterity = i;
        else if (title.endsWith(QLatin1String(" max"), Qt::CaseInsensitive))
            maxima.append({title.chopped(4).trimmed(), i});
        else {
            // A title that is none of the known ones names a counter. "max" alone ends up here
            // too, as only a title ending in a space and "max" is taken for a maximum.
            const auto name = fromQString(title);
            if (!name || !counterNameReads(*name))
                throw importError(file, Words::tr("The column \"%1\" cannot name a counter").arg(title));
            columns.counters.push_back({*name, i, -1});
        }
    }
    for (const auto& [needed, index] :
        {std::pair{QStringLiteral("name"), columns.name}, std::pair{QStringLiteral("speed"), columns.speed},
            std::pair{QStringLiteral("dexterity"), columns.dexterity}})
        if (index < 0)
            throw importError(file, Words::tr("Its first line names no column \"%1\"").arg(needed));
    for (const auto& maximum : maxima) {
        const QString& counter = maximum.first;
        auto it = std::find_if(columns.counters.begin(), columns.counters.end(), [&](const Columns::CounterColumn& c) {
            return toQString(c.name).compare(counter, Qt::CaseInsensitive) == 0;
        });
        if (it == columns.counters.end())
            throw importError(file, Words::tr("The column \"%1 max\" has no column \"%1\" beside it").arg(counter));
        // The maximum shares its counter's entry, so countersOf meets both cells together.
        it->maximum = maximum.second;
    }
    if (columns.counters.size() > kMaxCounters)
        throw importError(file, Words::tr("It has more than %1 counter columns").arg(kMaxCounters));
    return columns;
}

// A counter's cells of a record into the character, or why they do not
// read.
std::optional<QString> countersOf(
    const Fields& fields, const Columns& columns, const ListText& text, Carried& character)
{
    for (const Columns::CounterColumn& column : columns.counters) {
        // Not checked against the record's size: the caller must have made sure that the record
        // has at least as many fields as the header.
        const std::string_view cell = fields.at(static_cast<std::size_t>(column.value));
        // An empty cell means that the character does not carry this counter, which is not the
        // same as carrying it at 0. Its maximum cell is then not looked at.
        if (emptyCell(cell, text))
            continue;
        const QString counter = toQString(column.name);
        const auto value = numberOf(cell, text);
        if (!value)
            return Words::tr("%1 \"%2\" is not a whole number").arg(counter, text.trimmed(cell));
        // The value stands in as the maximum until a filled maximum cell replaces it, so 30 with
        // no maximum becomes 30 of 30.
        Counter carried{column.name, *value, *value};
        if (column.maximum >= 0) {
            const std::string_view maxCell = fields.at(static_cast<std::size_t>(column.maximum));
            if (!emptyCell(maxCell, text)) {
                const auto maximum = numberOf(maxCell, text);
                if (!maximum)
                    return Words::tr("%1 max \"%2\" is not a whole number").arg(counter, text.trimmed(maxCell));
                carried.maximum = *maximum;
            }
        }
        // Both numbers must lie within the limit on either side of zero; they are not compared
        // with each other here.
        for (const int number : {carried.value, carried.maximum})
            if (number < -kCounterLimit || number > kCounterLimit)
                return Words::tr("%1 %2 is past %3").arg(counter).arg(number).arg(kCounterLimit);
        character.counters.push_back(std::move(carried));
    }
    return std::nullopt;
}

// The character of a record, or why it does not read.
std::variant<Carried, QString> characterOf(const Fields& fields, const Columns& columns, const ListText& text)
{
    // Checks run in the order name, speed, dexterity, counters, then the limits on the whole, and
    // the first to fail gives the only reason told for the record.
    Carried character;
    const std::string_view name = fields.at(static_cast<std::size_t>(columns.name));
    // Most names are plain ASCII: taken byte for byte, the rest through
    // the Name box's own check.
    if (plainAscii(name)) {
        character.name = std::string(name);
    } else {
        // The name check throws; caught here, a bad name costs its own record and not the whole
        // import.
        try {
            character.name = rosterNameOf(text.decoded(name));
        } catch (const NameError& e) {
            return e.text();
        }
    }
    const std::string_view speedCell = fields.at(static_cast<std::size_t>(columns.speed));
    const auto speed = numberOf(speedCell, text);
    if (!speed)
        return Words::tr("Speed \"%1\" is not a whole number").arg(text.trimmed(speedCell));
    const std::string_view dexterityCell = fields.at(static_cast<std::size_t>(columns.dexterity));
    const auto dexterity = numberOf(dexterityCell, text);
    if (!dexterity)
        return Words::tr("Dexterity \"%1\" is not a whole number").arg(text.trimmed(dexterityCell));
    character.speed = *speed;
    character.dexterity = *dexterity;
    // Adds the counters to the character as it reads them. A refusal may leave some of them there,
    // which does no harm as the character is dropped with it.
    if (auto refused = countersOf(fields, columns, text, character))
        return *refused;
    // Comes last because it judges the finished character, whose speed and dexterity are set only
    // above.
    const QString refused = carryRefusalText(character);
    if (!refused.isEmpty())
        return refused;
    return character;
}

// Closes the descriptor when it goes out of scope.
class Opened {
public:
    // Takes over an open descriptor. Copying is ruled out above all because two owners would close
    // the same number twice.
    explicit Opened(int fd)
        : fd_(fd)
    { }
    ~Opened() { calls().close(fd_); }
    Opened(const Opened&) = delete;
    Opened& operator=(const Opened&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// The whole file, or the system's reason (EINVAL: no regular file, EFBIG:
// past the bound); never blocking on a pipe or reading a device.
int readBounded(const FileName& path, std::string& bytes)
{
    // Without O_NONBLOCK, opening a pipe that nobody writes to would hang here, before fstat could
    // tell what it is. O_NOCTTY keeps a terminal from becoming the program's controlling one.
    const int fd = calls().open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
    if (fd < 0)
        return errno;
    Opened file(fd);
    struct stat info { };
    // Asks about the open descriptor rather than the path, so the file checked is the file read.
    // errno is copied into the result before Opened closes the descriptor, which might change it.
    if (calls().fstat(fd, &info) != 0)
        return errno;
    if (!S_ISREG(info.st_mode))
        return S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxCsvBytes)
        return EFBIG;
    // The size is only a first measure for the memory; the loop reads until the end of the file,
    // whatever fstat said.
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::array<char, 65536> buffer{};
    for (;;) {
        const ssize_t n = calls().read(fd, buffer.data(), buffer.size());
        // A signal may interrupt a read before it brings any bytes; that is no failure, so it is
        // tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return 0;
        bytes.append(buffer.data(), static_cast<std::size_t>(n));
        // A file that grew past the bound while read.
        if (bytes.size() > kMaxCsvBytes)
            return EFBIG;
    }
}

// A field as written: in quotes where a reader would take it otherwise.
QString field(const QString& text)
{
    // Commas and semicolons both call for quotes, although the comma is what characterCsv writes:
    // separatorOf counts both outside quotes, and bare semicolons in a counter's title could
    // outnumber the commas.
    const bool quote = text.contains(u',') || text.contains(u';') || text.contains(u'"') || text.contains(u'\n')
        || text.contains(u'\r') || (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    if (!quote)
        return text;
    QString doubled = text;
    // Undone by forEachRecord on the way back: say "hi" is written as "say ""hi""".
    doubled.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + doubled + u'"';
}

} // namespace

// An empty text means that the character can be carried. characterOf puts the text into a problem
// line, so the sentences here have no full stop of their own.
QString carryRefusalText(const Carried& character)
{
    switch (carryRefusal(character)) {
    case CarryRefusal::None:
        return {};
    case CarryRefusal::SpeedRange:
        return Words::tr("Speed %1 is outside %2 to %3").arg(character.speed).arg(kMinSpeed).arg(kMaxSpeed);
    case CarryRefusal::DexterityRange:
        return Words::tr("Dexterity %1 is outside %2 to %3")
            .arg(character.dexterity)
            .arg(kMinDexterity)
            .arg(kMaxDexterity);
    case CarryRefusal::NameTooLong:
        return Words::tr("The name is too long for a roster line");
    }
    return {};
}

// The first record gives the columns, and each later one becomes either a character or a problem
// naming its line, so one bad record does not stop the rest. Only a fault of the header throws,
// and the offer is then lost as a whole.
CharacterOffer parseCharacterCsv(std::string_view bytes, const FileName& name)
{
    const ListText text(bytes);
    CharacterOffer offer;
    std::optional<Columns> columns;
    std::size_t width = 0;
    forEachRecord(bytes, separatorOf(bytes), [&](int line, const Fields& fields) {
        // The first record is the header whatever it holds, so an empty first line is refused for
        // lacking its columns and not skipped.
        if (!columns) {
            QStringList header;
            for (std::size_t i = 0; i < fields.size(); ++i)
                header.append(text.decoded(fields.at(i)));
            columns = columnsOf(header, name);
            width = fields.size();
            return;
        }
        // Covers a row of bare separators as well as an empty line, so neither is reported as a
        // problem.
        if (blank(fields, 0, text))
            return;
        // Empty fields past the columns, as a spreadsheet may leave, are
        // no fault.
        const bool fewer = fields.size() < width;
        // With four columns, a record of six fields whose last two are empty is read, one whose
        // fifth is filled is a problem, and one of three fields is a problem in any case.
        const bool more = !fewer && !blank(fields, width, text);
        if (fewer || more) {
            offer.problems.append(Words::tr(
                "Line %1: it has %n fields where the first line has %2.", nullptr, static_cast<int>(fields.size()))
                                      .arg(line)
                                      .arg(width));
            return;
        }
        // From here the record has at least width fields, so every index in columns lies within
        // it.
        auto read = characterOf(fields, *columns, text);
        if (auto* why = std::get_if<QString>(&read))
            offer.problems.append(Words::tr("Line %1: %2.").arg(line).arg(*why));
        else
            offer.characters.push_back(std::move(std::get<Carried>(read)));
    });
    // Reached when no record was told at all, as with an empty file; columnsOf, which would have
    // complained of the missing column, never ran.
    if (!columns)
        throw importError(name, Words::tr("Its first line names no column \"%1\"").arg(QStringLiteral("name")));
    return offer;
}

CharacterOffer readCharacterCsv(const FileName& path)
{
    std::string bytes;
    // Zero means that the whole file was read. The two codes given words here are those
    // readBounded itself returns for size and kind of file; others keep the system's text.
    if (const int error = readBounded(path, bytes))
        throw importError(path,
            error == EFBIG ? Words::tr("It is too large to be a list of characters")
                           : (error == EINVAL ? Words::tr("It is not a regular file") : reason(error)));
    return parseCharacterCsv(bytes, path);
}

std::string characterCsv(const std::vector<Carried>& characters)
{
    // Every counter name that any character carries, once each, in the order first met. This fixes
    // the columns for all rows before the first is written.
    std::vector<std::string> counters;
    for (const Carried& character : characters)
        for (const Counter& counter : character.counters)
            if (std::find(counters.begin(), counters.end(), counter.name) == counters.end())
                counters.push_back(counter.name);
    QString header = QStringLiteral("name,speed,dexterity");
    // The " max" is joined on before quoting, so that a name that needs quotes still gives one
    // field with the whole title inside them.
    for (const std::string& counter : counters)
        header += u',' + field(toQString(counter)) + u',' + field(toQString(counter) + QStringLiteral(" max"));
    QByteArray bytes = header.toUtf8() + "\r\n";
    for (const Carried& character : characters) {
        QString row = field(toQString(character.name)) + u',' + QString::number(character.speed) + u','
            + QString::number(character.dexterity);
        // Each row goes through all the counters, not just its own, so that it has as many fields
        // as the header. With HP and MP as counters, a character with only MP at 7 of 10 gives
        // A,5,18,,,7,10: the two empty cells read back as no HP.
        for (const std::string& name : counters) {
            const auto it = std::find_if(character.counters.begin(), character.counters.end(),
                [&](const Counter& counter) { return counter.name == name; });
            if (it == character.counters.end())
                row += QStringLiteral(",,");
            else
                row += u',' + QString::number(it->value) + u',' + QString::number(it->maximum);
        }
        bytes += row.toUtf8() + "\r\n";
    }
    return bytes.toStdString();
}

std::optional<FileError> writeCharacterCsv(const FileName& path, const std::vector<Carried>& characters)
{
    // The text is complete before the file is touched. A failure comes back as a value here,
    // whereas readCharacterCsv throws its own.
    return replaceFile(path, characterCsv(characters), Links::Follow);
}

} // namespace orvanel
