// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "files/CharacterCsv.h"

#include "core/Combat.h"
#include "core/RosterLine.h"
#include "files/SystemCalls.h"
#include "files/Text.h"

#include <QObject>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <variant>

namespace orvanel {

namespace {

QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

FileError importError(const FileName& name, const QString& why)
{
    return FileError(QObject::tr("Unable to import \"%1\": %2").arg(displayName(name), why));
}

// UTF-8 where every byte decodes so, else Windows-1252, which decodes any.
QString decoded(std::string_view bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (!utf8.hasError())
        return text;
    return toQString(bytes);
}

// The separator the first line uses: the semicolon where it has more of
// them than commas, outside quotes.
QChar separatorOf(const QString& text)
{
    int commas = 0;
    int semicolons = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && (c == u'\n' || c == u'\r'))
            break;
        else if (!quoted && c == u',')
            ++commas;
        else if (!quoted && c == u';')
            ++semicolons;
    }
    return semicolons > commas ? QChar(u';') : QChar(u',');
}

// Cuts the text into records of fields, each told with the line it starts
// on; a quoted field may hold the separator, line ends and doubled quotes.
template <class Take> void forEachRecord(const QString& text, QChar separator, Take&& take)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    int line = 1;
    int startLine = 1;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"' && i + 1 < size && text.at(i + 1) == u'"') {
                field += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                if (c == u'\n' || (c == u'\r' && (i + 1 >= size || text.at(i + 1) != u'\n')))
                    ++line;
                field += c;
            }
            continue;
        }
        if (c != u'"' && c != separator && c != u'\r' && c != u'\n') {
            // A run of ordinary characters, taken at once.
            qsizetype end = i + 1;
            while (end < size) {
                const QChar d = text.at(end);
                if (d == u'"' || d == separator || d == u'\r' || d == u'\n')
                    break;
                ++end;
            }
            field += QStringView(text).mid(i, end - i);
            i = end - 1;
        } else if (c == u'"') {
            quoted = true;
        } else if (c == separator) {
            fields.append(std::exchange(field, QString()));
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n')
                ++i;
            fields.append(std::exchange(field, QString()));
            take(startLine, fields);
            fields.clear();
            startLine = ++line;
        }
    }
    if (!field.isEmpty() || !fields.isEmpty()) {
        fields.append(field);
        take(startLine, fields);
    }
}

bool blank(const QStringList& fields)
{
    for (const QString& field : fields)
        if (!field.trimmed().isEmpty())
            return false;
    return true;
}

// A whole number as every part of the program reads one, or nothing.
std::optional<std::int32_t> numberOf(const QString& field)
{
    const auto bytes = fromQString(field.trimmed());
    std::int32_t value = 0;
    if (!bytes || !tryToInteger(*bytes, value))
        return std::nullopt;
    return value;
}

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

Columns columnsOf(const QStringList& header, const FileName& file)
{
    Columns columns;
    QStringList seen;
    QList<std::pair<QString, qsizetype>> maxima;
    for (qsizetype i = 0; i < header.size(); ++i) {
        const QString title = header.at(i).trimmed();
        if (title.isEmpty())
            continue;
        if (seen.contains(title, Qt::CaseInsensitive))
            throw importError(file, QObject::tr("Its first line names the column \"%1\" twice").arg(title));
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
            const auto name = fromQString(title);
            if (!name || !counterNameReads(*name))
                throw importError(file, QObject::tr("The column \"%1\" cannot name a counter").arg(title));
            columns.counters.push_back({*name, i, -1});
        }
    }
    for (const auto& [needed, index] :
        {std::pair{QStringLiteral("name"), columns.name}, std::pair{QStringLiteral("speed"), columns.speed},
            std::pair{QStringLiteral("dexterity"), columns.dexterity}})
        if (index < 0)
            throw importError(file, QObject::tr("Its first line names no column \"%1\"").arg(needed));
    for (const auto& maximum : maxima) {
        const QString& counter = maximum.first;
        auto it = std::find_if(columns.counters.begin(), columns.counters.end(), [&](const Columns::CounterColumn& c) {
            return toQString(c.name).compare(counter, Qt::CaseInsensitive) == 0;
        });
        if (it == columns.counters.end())
            throw importError(file, QObject::tr("The column \"%1 max\" has no column \"%1\" beside it").arg(counter));
        it->maximum = maximum.second;
    }
    if (columns.counters.size() > kMaxCounters)
        throw importError(file, QObject::tr("It has more than %1 counter columns").arg(kMaxCounters));
    return columns;
}

// The character of a record, or why it does not read.
std::variant<Carried, QString> characterOf(const QStringList& fields, const Columns& columns)
{
    Carried character;
    const QString& name = fields.at(columns.name);
    // Most names are plain ASCII: taken byte for byte, the rest through
    // the Name box's own check.
    const bool plain = std::all_of(name.begin(), name.end(), [](QChar c) { return c >= u' ' && c < u'\x7F'; });
    if (plain) {
        character.name = name.toStdString();
    } else {
        try {
            character.name = rosterNameOf(name);
        } catch (const NameError& e) {
            return e.text();
        }
    }
    const auto speed = numberOf(fields.at(columns.speed));
    if (!speed)
        return QObject::tr("Speed \"%1\" is not a whole number").arg(fields.at(columns.speed).trimmed());
    const auto dexterity = numberOf(fields.at(columns.dexterity));
    if (!dexterity)
        return QObject::tr("Dexterity \"%1\" is not a whole number").arg(fields.at(columns.dexterity).trimmed());
    character.speed = *speed;
    character.dexterity = *dexterity;
    for (const Columns::CounterColumn& column : columns.counters) {
        const QString cell = fields.at(column.value).trimmed();
        if (cell.isEmpty())
            continue;
        const QString counter = toQString(column.name);
        const auto value = numberOf(cell);
        if (!value)
            return QObject::tr("%1 \"%2\" is not a whole number").arg(counter, cell);
        Counter carried{column.name, *value, *value};
        if (column.maximum >= 0 && !fields.at(column.maximum).trimmed().isEmpty()) {
            const QString maxCell = fields.at(column.maximum).trimmed();
            const auto maximum = numberOf(maxCell);
            if (!maximum)
                return QObject::tr("%1 max \"%2\" is not a whole number").arg(counter, maxCell);
            carried.maximum = *maximum;
        }
        for (const int number : {carried.value, carried.maximum})
            if (number < -kCounterLimit || number > kCounterLimit)
                return QObject::tr("%1 %2 is past %3").arg(counter).arg(number).arg(kCounterLimit);
        character.counters.push_back(std::move(carried));
    }
    const QString refused = carryRefusalText(character);
    if (!refused.isEmpty())
        return refused;
    return character;
}

// Closes the descriptor when it goes out of scope.
class Opened {
public:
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
    const int fd = calls().open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
    if (fd < 0)
        return errno;
    Opened file(fd);
    struct stat info { };
    if (calls().fstat(fd, &info) != 0)
        return errno;
    if (!S_ISREG(info.st_mode))
        return S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxCsvBytes)
        return EFBIG;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::array<char, 65536> buffer{};
    for (;;) {
        const ssize_t n = calls().read(fd, buffer.data(), buffer.size());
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
    const bool quote = text.contains(u',') || text.contains(u';') || text.contains(u'"') || text.contains(u'\n')
        || text.contains(u'\r') || (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    if (!quote)
        return text;
    QString doubled = text;
    doubled.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + doubled + u'"';
}

} // namespace

QString carryRefusalText(const Carried& character)
{
    switch (carryRefusal(character)) {
    case CarryRefusal::None:
        return {};
    case CarryRefusal::SpeedRange:
        return QObject::tr("Speed %1 is outside %2 to %3").arg(character.speed).arg(kMinSpeed).arg(kMaxSpeed);
    case CarryRefusal::DexterityRange:
        return QObject::tr("Dexterity %1 is outside %2 to %3")
            .arg(character.dexterity)
            .arg(kMinDexterity)
            .arg(kMaxDexterity);
    case CarryRefusal::NameTooLong:
        return QObject::tr("The name is too long for a roster line");
    }
    return {};
}

CharacterOffer parseCharacterCsv(std::string_view bytes, const FileName& name)
{
    const QString text = decoded(bytes);
    CharacterOffer offer;
    std::optional<Columns> columns;
    qsizetype width = 0;
    forEachRecord(text, separatorOf(text), [&](int line, const QStringList& fields) {
        if (!columns) {
            columns = columnsOf(fields, name);
            width = fields.size();
            return;
        }
        if (blank(fields))
            return;
        // Empty fields past the columns, as a spreadsheet may leave, are
        // no fault.
        const bool fewer = fields.size() < width;
        const bool more = !fewer && !blank(fields.mid(width));
        if (fewer || more) {
            offer.problems.append(QObject::tr(
                "Line %1: it has %n fields where the first line has %2.", nullptr, static_cast<int>(fields.size()))
                                      .arg(line)
                                      .arg(width));
            return;
        }
        auto read = characterOf(fields, *columns);
        if (auto* why = std::get_if<QString>(&read))
            offer.problems.append(QObject::tr("Line %1: %2.").arg(line).arg(*why));
        else
            offer.characters.push_back(std::move(std::get<Carried>(read)));
    });
    if (!columns)
        throw importError(name, QObject::tr("Its first line names no column \"%1\"").arg(QStringLiteral("name")));
    return offer;
}

CharacterOffer readCharacterCsv(const FileName& path)
{
    std::string bytes;
    if (const int error = readBounded(path, bytes))
        throw importError(path,
            error == EFBIG ? QObject::tr("It is too large to be a list of characters")
                           : (error == EINVAL ? QObject::tr("It is not a regular file") : reason(error)));
    return parseCharacterCsv(bytes, path);
}

std::string characterCsv(const std::vector<Carried>& characters)
{
    std::vector<std::string> counters;
    for (const Carried& character : characters)
        for (const Counter& counter : character.counters)
            if (std::find(counters.begin(), counters.end(), counter.name) == counters.end())
                counters.push_back(counter.name);
    QString header = QStringLiteral("name,speed,dexterity");
    for (const std::string& counter : counters)
        header += u',' + field(toQString(counter)) + u',' + field(toQString(counter) + QStringLiteral(" max"));
    QByteArray bytes = header.toUtf8() + "\r\n";
    for (const Carried& character : characters) {
        QString row = field(toQString(character.name)) + u',' + QString::number(character.speed) + u','
            + QString::number(character.dexterity);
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
    return replaceFile(path, characterCsv(characters), Links::Follow);
}

} // namespace orvanel
