// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "session/PlayersShare.h"

#include "core/PlayersBoard.h"
#include "files/FileError.h"
#include "files/Text.h"
#include "session/DeedWords.h"
#include "session/Session.h"

#include <QAbstractHttpServer>
#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkInterface>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <array>

namespace orvanel {

namespace {

using Status = QHttpServerResponder::StatusCode;

// 128 bits from the system's generator, as 32 hexadecimal digits.
constexpr qsizetype kTokenBytes = 16;
// answer() finds the end of the token in a path by this length, and tokenMatches() refuses a text
// of any other.
constexpr qsizetype kTokenLength = 2 * kTokenBytes;

// Sent, unparsed and whole, to a connection past the limit.
constexpr std::chrono::milliseconds kBusyLinger{1000};
constexpr char kBusy[] = "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n"
                         "Cache-Control: no-store\r\n\r\n";

// Every answer's: no script but the page's own file, nothing framed,
// nothing kept, and the link (the token) never passed on.
#define ORVANEL_SHARE_HEADERS                                                                                          \
    {"Content-Security-Policy",                                                                                        \
        "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; img-src 'self'; "                \
        "base-uri 'none'; form-action 'none'; frame-ancestors 'none'"},                                                \
        {"X-Content-Type-Options", "nosniff"}, {"Referrer-Policy", "no-referrer"}, {"Cache-Control", "no-store"},      \
    {                                                                                                                  \
        "X-Frame-Options", "DENY"                                                                                      \
    }

// Reads a file of the page built into the program; one that cannot be opened gives empty bytes,
// not an error.
QByteArray resource(const char* name)
{
    QFile file(QStringLiteral(":/players/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The state for an attribute of the page, so that a page opened late shows
// it at once, before its stream is there.
QByteArray escapedForAttribute(const QByteArray& text)
{
    QByteArray out;
    // The eighth on top is only a guess at the growth, as a quote alone turns one byte into six;
    // the array still grows when more is needed.
    out.reserve(text.size() + text.size() / 8);
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The IPv4 ranges set apart for private networks. The 12 bits of the middle one fix the first byte
// and the upper half of the second, so its second byte runs from 16 to 31.
bool isPrivate(const QHostAddress& address)
{
    return address.isInSubnet(QHostAddress(QStringLiteral("10.0.0.0")), 8)
        || address.isInSubnet(QHostAddress(QStringLiteral("172.16.0.0")), 12)
        || address.isInSubnet(QHostAddress(QStringLiteral("192.168.0.0")), 16);
}

QString hostOf(const QHostAddress& address)
{
    // An IPv6 address holds colons itself, so a link needs the brackets to tell it from the port
    // that follows.
    return address.protocol() == QAbstractSocket::IPv6Protocol
        ? QLatin1Char('[') + address.toString() + QLatin1Char(']')
        : address.toString();
}

} // namespace

namespace {

// A counter as the players see it: "STUN 22/30", or "STUN hurt".
QString shownCounter(const PlayersBoard::Detail::Shown& counter)
{
    const QString name = toQString(counter.name);
    // Numbers are shown only for a counter marked exact; the others give away no more than a word
    // for how they stand.
    if (counter.exact)
        return PlayersShare::tr("%1 %2/%3").arg(name).arg(counter.value).arg(counter.maximum);
    switch (counter.standing) {
    case CounterStanding::Unhurt:
        return PlayersShare::tr("%1 unhurt").arg(name);
    case CounterStanding::Hurt:
        return PlayersShare::tr("%1 hurt").arg(name);
    case CounterStanding::BadlyHurt:
        return PlayersShare::tr("%1 badly hurt").arg(name);
    case CounterStanding::Down:
        return PlayersShare::tr("%1 down").arg(name);
    }
    // Reached only by a standing that none of the cases names.
    return PlayersShare::tr("%1 unhurt").arg(name);
}

} // namespace

// One line for each detail, the counters before the notes: counters "STUN 22/30" and "BODY hurt"
// with a note "prone" give "Name: STUN 22/30, BODY hurt; prone". An empty group is left out whole,
// so no stray semicolon shows.
QStringList playersDetails(const PlayersBoard& board)
{
    QStringList lines;
    for (const auto& detail : board.details) {
        QStringList counters;
        for (const auto& counter : detail.counters)
            counters << shownCounter(counter);
        QStringList notes;
        for (const auto& note : detail.notes)
            notes << toQString(note);
        QStringList parts;
        if (!counters.isEmpty())
            parts << counters.join(QStringLiteral(", "));
        if (!notes.isEmpty())
            parts << notes.join(QStringLiteral(", "));
        lines << PlayersShare::tr("%1: %2").arg(toQString(detail.name), parts.join(QStringLiteral("; ")));
    }
    if (board.moreDetails > 0)
        lines << PlayersShare::tr("and %1 more").arg(board.moreDetails);
    return lines;
}

// Builds the words once for all who show them; playersSnapshot() turns the same lines into JSON.
// Each row has a text to be seen, often with a mark, and a spoken form without the mark.
PlayersLines playersLines(const PlayersBoard& board)
{
    using Kind = PlayersLines::Kind;
    PlayersLines lines;
    lines.heading = PlayersShare::tr("Turn %1 \u00B7 Phase %2").arg(board.turn).arg(board.phase);
    // Those done before the ones shown counted, the names around the one
    // due next, those after counted; each set apart by a mark, not by
    // colour, and read with a word for it.
    if (board.before > 0)
        lines.rows.push_back({QStringLiteral("\u2713 ") + PlayersShare::tr("%1 done").arg(board.before),
            PlayersShare::tr("%1 done").arg(board.before), Kind::Count});
    // The first test that holds decides the row: next, then done, then the deed, and plain due
    // last. An actor who is both next and aborted is therefore shown as next.
    for (const auto& actor : board.actors) {
        const QString name = toQString(actor.name);
        if (actor.next)
            lines.rows.push_back(
                {QStringLiteral("\u25B6 ") + name, PlayersShare::tr("%1, next").arg(name), Kind::Next});
        else if (actor.done)
            lines.rows.push_back(
                {QStringLiteral("\u2713 ") + name, PlayersShare::tr("%1, done").arg(name), Kind::Done});
        else if (actor.deed == Deed::Aborted) {
            const QString said = PlayersShare::tr("%1, aborted").arg(name);
            lines.rows.push_back({deedGlyph(actor.deed) + u' ' + said, said, Kind::Aborted});
        } else if (actor.deed == Deed::Recovers) {
            const QString said = PlayersShare::tr("%1, recovers").arg(name);
            lines.rows.push_back({deedGlyph(actor.deed) + u' ' + said, said, Kind::Recovers});
        } else if (actor.deed == Deed::Out) {
            const QString said = PlayersShare::tr("%1, out").arg(name);
            lines.rows.push_back({deedGlyph(actor.deed) + u' ' + said, said, Kind::Out});
        } else
            lines.rows.push_back({name, name, Kind::Due});
    }
    if (board.after > 0) {
        const QString more = PlayersShare::tr("and %1 more").arg(board.after);
        lines.rows.push_back({more, more, Kind::Count});
    }
    // Counts are rows too, so this stands only when nobody is shown and nobody is counted before
    // or after.
    if (lines.rows.empty()) {
        const QString nobody = PlayersShare::tr("Nobody acts in this phase");
        lines.rows.push_back({nobody, nobody, Kind::None});
    }
    QStringList holderNames;
    for (const auto& holder : board.holders)
        holderNames << toQString(holder);
    QString holders = holderNames.join(QStringLiteral(", "));
    // Two names with moreHolders at 2 read "Ana, Bo and 2 more". With no names at all the holders
    // line stays empty, whatever the count.
    if (board.moreHolders > 0)
        holders = PlayersShare::tr("%1 and %2 more").arg(holders).arg(board.moreHolders);
    if (!board.holders.empty())
        lines.holders = PlayersShare::tr("Holding: %1").arg(holders);
    // A nextPhase of 0 means there is nothing to announce, and the line stays empty. The turn is
    // named only when it changes: from turn 1, phase 3 of turn 2 reads "Next: turn 2, phase 3,
    // Ana", but a later phase of turn 1 leaves the turn out.
    if (board.nextPhase != 0)
        lines.next = board.nextTurn != board.turn
            ? PlayersShare::tr("Next: turn %1, phase %2, %3")
                  .arg(board.nextTurn)
                  .arg(board.nextPhase)
                  .arg(toQString(board.nextFirst))
            : PlayersShare::tr("Next: phase %1, %2").arg(board.nextPhase).arg(toQString(board.nextFirst));
    lines.details = playersDetails(board);
    return lines;
}

QByteArray playersSnapshot(const PlayersBoard& board)
{
    // The Players' View's lines, word for word.
    const PlayersLines lines = playersLines(board);
    QJsonArray rows;
    for (const auto& row : lines.rows) {
        // Looked up by the number of the Kind, so the order here must follow the order of that
        // enum; a kind added there needs its word here at the same place.
        static constexpr const char* kKinds[] = {"count", "next", "done", "due", "none", "aborted", "recovers", "out"};
        rows.append(QJsonObject{{QStringLiteral("text"), row.text}, {QStringLiteral("spoken"), row.spoken},
            {QStringLiteral("kind"), QLatin1String(kKinds[static_cast<int>(row.kind)])}});
    }
    const QJsonObject state{
        {QStringLiteral("heading"), lines.heading},
        {QStringLiteral("rows"), rows},
        {QStringLiteral("holders"), lines.holders},
        {QStringLiteral("next"), lines.next},
        {QStringLiteral("details"), QJsonArray::fromStringList(lines.details)},
    };
    // Compact keeps the whole state on one line, and JSON escapes line breaks inside its strings.
    // The event stream depends on this, since a raw line break would end the data line early.
    return QJsonDocument(state).toJson(QJsonDocument::Compact);
}

// The port: it counts the connections and turns away those past the limit
// before any HTTP is read, and watches each one it lets through: what it
// sends between two answers, and how long it takes to ask.
class PlayersShare::Listener : public QTcpServer {
public:
    explicit Listener(PlayersShare& share)
        : share_(share)
    { }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        // Made a child of the listener, because cutEveryoneOff() looks among the listener's direct
        // children for the sockets to abort.
        auto* socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        // Connected before any of the ways out below, so an abort also gets the socket deleted.
        // The two counters go down at that deletion, not at the disconnection itself.
        connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
        // The same limit serves twice: the first kMaxConnections are let through, as many again
        // are told 503 and linger, and whoever comes after that is dropped without an answer.
        if (open_ >= kMaxConnections) {
            // A flood is not waited for.
            if (turnedAway_ >= kMaxConnections) {
                socket->abort();
                return;
            }
            // Told so, and given a moment to read it: closed at once, with
            // its request unread, it would be reset before it had.
            ++turnedAway_;
            connect(socket, &QObject::destroyed, this, [this] { --turnedAway_; });
            // One less than the array's size, which leaves out the zero byte that ends the string.
            socket->write(kBusy, sizeof kBusy - 1);
            // The request is read and thrown away, so that nothing unread is left to turn the
            // close into a reset.
            connect(socket, &QIODevice::readyRead, socket, [socket] { socket->readAll(); });
            QTimer::singleShot(kBusyLinger, socket, [socket] { socket->abort(); });
            return;
        }
        ++open_;
        connect(socket, &QObject::destroyed, this, [this] { --open_; });
        // Belongs to the socket and goes with it. It runs from the connection and starts anew with
        // each write, so a connection that is opened and left silent, or kept open after its
        // answer, is cut off after kRequestTime. Streams are spared, as their pages have nothing
        // more to ask.
        auto* deadline = new QTimer(socket);
        deadline->setSingleShot(true);
        deadline->start(kRequestTime);
        connect(deadline, &QTimer::timeout, socket, [this, socket] {
            if (!share_.isStream(socket))
                socket->abort();
        });
        // Connected before the HTTP server's own, so each piece is counted
        // before it is read.
        auto received = std::make_shared<qint64>(0);
        // Both handlers share the one count: this one adds to it, and the one below sets it back
        // to 0 when bytes go out. The limit thus holds between two writes and not over the whole
        // life of a connection.
        connect(socket, &QIODevice::readyRead, socket, [socket, received] {
            *received += socket->bytesAvailable();
            // Cut off once the server has read this piece, not under it.
            if (*received > kMaxRequestBytes)
                QMetaObject::invokeMethod(socket, &QAbstractSocket::abort, Qt::QueuedConnection);
        });
        connect(socket, &QIODevice::bytesWritten, socket, [deadline, received] {
            *received = 0;
            deadline->start(kRequestTime);
        });
        // An override of incomingConnection() has to queue the socket itself, or the HTTP server
        // is never given it. Connections turned away above do not get this far.
        addPendingConnection(socket);
    }

private:
    PlayersShare& share_;
    int open_ = 0;
    int turnedAway_ = 0; // told 503, still lingering
};

// Qt's HTTP server, every request handed to the share.
class PlayersShare::Server : public QAbstractHttpServer {
public:
    explicit Server(PlayersShare& share)
        : share_(share)
    { }

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override
    {
        // The path is passed on still percent-encoded, so an encoded slash does not become a
        // separator and the text is plain ASCII for toLatin1(). The query is not part of it.
        share_.answer(makeResponder(request, socket), request.url().path(QUrl::FullyEncoded).toLatin1(),
            request.method() == QHttpServerRequest::Method::Get);
        // Taken as handled in every case, since answer() writes its own 404 for what it does not
        // know.
        return true;
    }
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override
    {
        makeResponder(request, socket).write({ORVANEL_SHARE_HEADERS}, Status::NotFound);
    }

private:
    PlayersShare& share_;
};

PlayersShare::PlayersShare(const Session& session, QObject* parent)
    : QObject(parent)
    , session_(session)
{
    heartbeat_.setInterval(kHeartbeat);
    // A line that starts with a colon is a comment in an event stream, which the page ignores. To
    // a device that has silently gone, these bytes pile up until sendToAll() finds it behind.
    connect(&heartbeat_, &QTimer::timeout, this, [this] { sendToAll(QByteArrayLiteral(":\n\n")); });
    followSession();
}

PlayersShare::~PlayersShare()
{
    stop();
}

void PlayersShare::followSession()
{
    // Whatever the view may show moved: read it once the change is whole.
    const auto changed = [this] {
        // One change may set off several of these signals. The first starts a zero timer, which
        // fires back in the event loop, and the rest find updatePending_ set, so the board is read
        // once and not halfway through.
        if (!isSharing() || updatePending_)
            return;
        updatePending_ = true;
        QTimer::singleShot(0, this, [this] {
            updatePending_ = false;
            update();
        });
    };
    connect(&session_, &Session::turnChanged, this, changed);
    connect(&session_, &Session::combatChanged, this, changed);
    connect(&session_, &Session::linesInserted, this, changed);
    connect(&session_, &Session::linesRemoved, this, changed);
    connect(&session_, &Session::lineReplaced, this, changed);
    connect(&session_, &Session::rosterReset, this, changed);
}

// Ordered by how likely a phone is to reach them: private IPv4, other IPv4, IPv6, and this
// computer's own loopback last. Other IPv4 addresses go to the front of their list, so the last
// one found comes first among them.
QList<QHostAddress> PlayersShare::addresses()
{
    QList<QHostAddress> privateOnes;
    QList<QHostAddress> others;
    for (const QNetworkInterface& face : QNetworkInterface::allInterfaces()) {
        if (!face.flags().testFlag(QNetworkInterface::IsUp) || face.flags().testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : face.addressEntries()) {
            const QHostAddress ip = entry.ip();
            // A link-local address needs its interface named in the link,
            // which a phone cannot type.
            if (ip.isLoopback() || ip.isLinkLocal() || ip.isNull())
                continue;
            if (ip.protocol() == QAbstractSocket::IPv4Protocol && isPrivate(ip))
                privateOnes << ip;
            else if (ip.protocol() == QAbstractSocket::IPv4Protocol)
                others.prepend(ip);
            else
                others << ip;
        }
    }
    QList<QHostAddress> all = privateOnes + others;
    all << QHostAddress(QHostAddress::LocalHost);
    return all;
}

// Refuses the null address and the wildcards, which would open the port on every interface.
bool PlayersShare::isOneAddress(const QHostAddress& address)
{
    return !address.isNull() && address != QHostAddress(QHostAddress::Any)
        && address != QHostAddress(QHostAddress::AnyIPv4) && address != QHostAddress(QHostAddress::AnyIPv6);
}

void PlayersShare::start(const QHostAddress& address, quint16 port)
{
    // The old sharing ends before anything is checked, so a start that throws leaves sharing off.
    stop();
    if (!isOneAddress(address))
        throw FileError(tr("Sharing listens on one address of this computer, never on all of them"));
    auto server = std::make_unique<Server>(*this);
    // Owned by nobody until bind() makes it a child of the HTTP server, which is why a failed
    // listen() has to delete it by hand.
    auto* listener = new Listener(*this);
    if (!listener->listen(address, port)) {
        const QString why = listener->errorString();
        delete listener;
        throw FileError(tr("Sharing could not start on %1: %2").arg(hostOf(address), why));
    }
    server->bind(listener);
    server_ = std::move(server);
    listener_ = listener;
    address_ = address;
    // Asked back from the listener, as a port of 0 lets the system choose one.
    port_ = listener->serverPort();
    QByteArray bytes(kTokenBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    token_ = bytes.toHex();
    // Set without sending, as nobody is connected yet; update() compares later states with this
    // one.
    sent_ = playersSnapshot(boardForPlayers(session_.tracker(), kPlayersNamesShown));
    heartbeat_.start();
    emit sharingChanged();
}

void PlayersShare::stop()
{
    if (!server_)
        return;
    // Nothing may be sent while the streams are taken down. The sockets are cut while the listener
    // still lives, and the listener itself goes with server_.
    heartbeat_.stop();
    cutEveryoneOff();
    listener_->close();
    server_.reset();
    // With the token empty, tokenMatches() fails on its length alone.
    token_.clear();
    emit sharingChanged();
}

void PlayersShare::newLink()
{
    if (!server_)
        return;
    // Address and port stay; only the token changes. Devices are cut off because an open stream is
    // not checked again, and when their pages return by the old link they get a 404.
    cutEveryoneOff();
    QByteArray bytes(kTokenBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    token_ = bytes.toHex();
    emit sharingChanged();
}

void PlayersShare::cutEveryoneOff()
{
    // The streams first, whose answers hold their sockets; then every
    // connection the port let through.
    const bool had = !streams_.empty();
    // Emptied before any socket is aborted: an abort emits disconnected at once, and dropStream()
    // then finds nothing to erase. The devices are so reported gone a single time, not one by one.
    std::vector<Stream> streams = std::move(streams_);
    streams_.clear();
    streams.clear();
    if (listener_)
        for (QTcpSocket* socket : listener_->findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly))
            socket->abort();
    if (had)
        emit devicesChanged(0);
}

QString PlayersShare::link() const
{
    if (!server_)
        return {};
    // The slash at the end is needed, as answer() gives the page only for "/" after the token.
    return QStringLiteral("http://%1:%2/%3/").arg(hostOf(address_)).arg(port_).arg(QString::fromLatin1(token_));
}

QByteArray PlayersShare::snapshot()
{
    // A change may still wait for its timer; it is read now so that a page never starts with an
    // old state. When the timer fires later, update() finds nothing new and sends nothing.
    if (updatePending_)
        update();
    return sent_;
}

bool PlayersShare::tokenMatches(QByteArrayView given) const
{
    // Every byte compared, whatever differs first: the time taken says
    // nothing of how much of a guess was right.
    if (token_.size() != kTokenLength || given.size() != kTokenLength)
        return false;
    unsigned char differs = 0;
    // A differing pair leaves at least one bit set, and the OR keeps it to the end: 'a' against
    // 'b' leaves 3, whatever the other 31 pairs add.
    for (qsizetype i = 0; i < kTokenLength; ++i)
        differs |= static_cast<unsigned char>(token_[i] ^ given[i]);
    return differs == 0;
}

bool PlayersShare::isStream(const QTcpSocket* socket) const
{
    return std::any_of(streams_.begin(), streams_.end(), [socket](const Stream& s) { return s.socket == socket; });
}

// Anything but a GET with the right token gets the same 404 as an unknown name, so the answer does
// not tell which part was wrong.
void PlayersShare::answer(QHttpServerResponder&& responder, QByteArrayView path, bool get)
{
    // "/TOKEN/" and what follows it: the page, its style, its script, the
    // stream. The token's place is fixed, so a guess of any length is
    // compared as one of the token's.
    const QByteArrayView rest = path.size() > kTokenLength + 1 ? path.sliced(kTokenLength + 1) : QByteArrayView();
    // The length is tested first because front() and sliced() need the bytes to be there. The
    // shortest path that passes has 34: a slash, 32 digits, a slash. For "/TOKEN/page.css" the
    // rest is "/page.css".
    const bool key = path.size() > kTokenLength + 1 && path.front() == '/' && rest.front() == '/'
        && tokenMatches(path.sliced(1, kTokenLength));
    if (!get || !key) {
        responder.write({ORVANEL_SHARE_HEADERS}, Status::NotFound);
        return;
    }
    if (rest == "/events") {
        openStream(std::move(responder));
        return;
    }
    if (rest == "/") {
        // Read from the resources at the first request and kept for the later ones; the marks are
        // filled in on a copy.
        static const QByteArray page = resource("page.html");
        // The page's own words, translated as every text of the program.
        static const QByteArray words[][2] = {
            {"@TITLE@", escapedForAttribute(tr("Players' View").toUtf8())},
            {"@LOST@", escapedForAttribute(tr("Connection lost. Trying again\u2026").toUtf8())},
            {"@WHO@", escapedForAttribute(tr("Who acts").toUtf8())},
            {"@HOW@", escapedForAttribute(tr("How they stand").toUtf8())},
        };
        QByteArray html = page;
        for (const auto& [mark, text] : words)
            html.replace(mark, text);
        // Filled in last, so that a character whose name happens to hold one of the marks above is
        // not rewritten.
        html.replace("@STATE@", escapedForAttribute(snapshot()));
        responder.write(html, {{"Content-Type", "text/html; charset=utf-8"}, ORVANEL_SHARE_HEADERS});
        return;
    }
    if (rest == "/page.css") {
        static const QByteArray style = resource("page.css");
        responder.write(style, {{"Content-Type", "text/css; charset=utf-8"}, ORVANEL_SHARE_HEADERS});
        return;
    }
    if (rest == "/page.js") {
        static const QByteArray script = resource("page.js");
        responder.write(script, {{"Content-Type", "text/javascript; charset=utf-8"}, ORVANEL_SHARE_HEADERS});
        return;
    }
    responder.write({ORVANEL_SHARE_HEADERS}, Status::NotFound);
}

void PlayersShare::openStream(QHttpServerResponder&& responder)
{
    // Taken before the responder is moved from, as it is needed below to know the stream by.
    QTcpSocket* socket = responder.socket();
    // The answer has no end, so the responder must outlive the request; it is kept on the heap and
    // handed to streams_.
    auto kept = std::make_unique<QHttpServerResponder>(std::move(responder));
    kept->writeStatusLine(Status::Ok);
    kept->writeHeaders({{"Content-Type", "text/event-stream; charset=utf-8"}, ORVANEL_SHARE_HEADERS});
    // The state whole at once, then each change whole; a page that loses
    // the stream tries again after two seconds.
    kept->writeBody(QByteArrayLiteral("retry: 2000\n\ndata: ") + snapshot() + "\n\n");
    connect(socket, &QAbstractSocket::disconnected, this, [this, socket] { dropStream(socket); });
    // Added only after the first state is written. If snapshot() has a waiting change to send to
    // all, this page is not among them and does not get it twice.
    streams_.push_back({socket, std::move(kept)});
    emit devicesChanged(devices());
}

void PlayersShare::dropStream(QTcpSocket* socket)
{
    const auto found
        = std::find_if(streams_.begin(), streams_.end(), [socket](const Stream& s) { return s.socket == socket; });
    // Already taken out when cutEveryoneOff() did the cutting, which reports the devices itself.
    if (found == streams_.end())
        return;
    streams_.erase(found);
    emit devicesChanged(devices());
}

void PlayersShare::update()
{
    if (!isSharing())
        return;
    // The whole board is built again and compared as text, so no signal needs to say what it
    // changed.
    QByteArray now = playersSnapshot(boardForPlayers(session_.tracker(), kPlayersNamesShown));
    // A change the players cannot see sends nothing: not a byte, not a
    // moment.
    if (now == sent_)
        return;
    sent_ = std::move(now);
    // The blank line ends the event; without it the page would go on waiting for more of it.
    sendToAll("data: " + sent_ + "\n\n");
}

void PlayersShare::sendToAll(const QByteArray& event)
{
    std::vector<QPointer<QTcpSocket>> behind;
    for (const Stream& stream : streams_) {
        if (!stream.socket)
            continue;
        // A device that reads too slowly is cut off, not queued for without end. Its page can
        // connect again and gets the whole state, so it misses nothing that still counts.
        if (stream.socket->bytesToWrite() > kMaxBacklog)
            behind.push_back(stream.socket);
        else
            stream.responder->writeBody(event);
    }
    // Aborted only after the loop, because each abort runs dropStream(), which erases from the
    // streams_ being walked. The guarded pointers skip a socket that has gone in the meantime.
    for (const auto& socket : behind)
        if (socket)
            socket->abort();
}

} // namespace orvanel
