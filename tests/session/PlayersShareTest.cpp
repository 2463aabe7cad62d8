// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// Sharing the Players' View with the players' phones, on loopback only:
// what the page is sent, what it is never sent of a hidden character, the
// link's life, and clients that mean harm.
#include "session/PlayersShare.h"
#include "core/Combat.h"
#include "core/PlayersBoard.h"
#include "core/RosterLine.h"
#include "core/Tracker.h"
#include "files/FileError.h"
#include "session/Session.h"
#include "tests/support/ScriptedRandom.h"
#include "tests/support/ShareClient.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>
#include <list>

using namespace orvanel;
using namespace orvanel::testing;

namespace {

// Each share that starts in these tests listens on this address, so no other machine can reach it.
// The address test also expects it as the last one offered.
const QHostAddress kLoopback(QHostAddress::LocalHost);

// Gives the index of the first line with that name, or -1 when none has it. Callers pass the index
// straight on to the session, so a step that names a character needs one that is in the roster.
int lineNamed(const Session& session, const std::string& name)
{
    for (int i = 0; i < session.tracker().lineCount(); ++i)
        if (nameOf(session.tracker().lineAt(i)) == name)
            return i;
    return -1;
}

// A session with these roster lines ("SPD DEX Name").
std::unique_ptr<Session> sessionOf(const std::vector<std::string>& lines)
{
    auto session = std::make_unique<Session>(std::make_unique<ScriptedRandom>());
    session->start(std::nullopt);
    for (const auto& line : lines) {
        // The two spaces part the line: in "3 12 Cy" they are at 1 and 4, which gives 3, 12 and
        // "Cy". The name runs to the end of the line, so it may hold spaces. The line has the name
        // last, while addCharacter takes it first.
        const auto first = line.find(' ');
        const auto second = line.find(' ', first + 1);
        session->addCharacter(line.substr(second + 1), std::stoi(line.substr(0, first)),
            std::stoi(line.substr(first + 1, second - first - 1)));
    }
    // The tests declare the share after its session, so on leaving a test the share is destroyed
    // first, while the session it follows still exists.
    return session;
}

// One step of a combat: "a NAME" acted, "h NAME" hold, "o NAME" out, "n"
// Next Phase, "r" Reset, "u" undo, "k NAME" counters shown exact and
// set, "w NAME" shown as words, "d NAME" damage, "t NAME" a note shown,
// "v NAME" hidden.
void play(Session& session, const QString& step)
{
    const QString verb = step.section(QLatin1Char(' '), 0, 0);
    // The line is looked up anew at each step, before the verb is known. For "n", "r" and "u" the
    // name is empty and the result goes unused. A verb that none of the branches knows changes
    // nothing and reports nothing.
    const int line = lineNamed(session, step.section(QLatin1Char(' '), 1).toStdString());
    if (verb == QLatin1String("n"))
        session.nextPhase();
    else if (verb == QLatin1String("r"))
        session.resetPhase();
    else if (verb == QLatin1String("u"))
        session.undo();
    else if (verb == QLatin1String("a"))
        session.markActed(line);
    else if (verb == QLatin1String("h"))
        session.hold(line);
    else if (verb == QLatin1String("o"))
        session.setOut(line, true);
    else if (verb == QLatin1String("k")) {
        // "d" takes its damage from the STUN counter that is set here, so in a row of steps "k"
        // comes before "d". "w" changes only how the counters are shown.
        session.setCounters(line, {{"STUN", 22, 30, 0, true}, {"BODY", 10, 10}});
        session.setCountersShown(line, CountersShown::Exact);
    } else if (verb == QLatin1String("w"))
        session.setCountersShown(line, CountersShown::Words);
    else if (verb == QLatin1String("d"))
        session.damage({line}, {{"STUN", 30}});
    else if (verb == QLatin1String("t")) {
        // The note is added and then the character's notes are let through to the players. For a
        // hidden character that leaves the hiding alone to keep the note back.
        session.addNote(line, "Invisible", 2);
        session.setNotesShown(line, true);
    } else if (verb == QLatin1String("v"))
        session.setHidden(line, true);
}

} // namespace

// Qt Test runs each private slot as a test, once for each row of the slot of the same name ending
// in _data. Each test builds its own session and share, so nothing carries over between rows. The
// clients live in the test's own thread and get their data only while its event loop runs, so the
// tests wait with spinUntil or QTRY_COMPARE; a plain sleep would stall them.
class PlayersShareTest : public QObject {
    Q_OBJECT

private slots:
    void thePageItsAssetsAndTheStreamAreServedWithTheirHeaders_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("holds");
        // An empty name asks for the bare token path, which is the page. Its script is named by a
        // relative address, so a browser asks for it below the same token.
        QTest::newRow("page") << QByteArray() << QByteArray("text/html; charset=utf-8")
                              << QByteArray("<script src=\"page.js\" defer></script>");
        QTest::newRow("style") << QByteArray("page.css") << QByteArray("text/css; charset=utf-8")
                               << QByteArray("prefers-color-scheme");
        QTest::newRow("script") << QByteArray("page.js") << QByteArray("text/javascript; charset=utf-8")
                                << QByteArray("EventSource");
    }

    void thePageItsAssetsAndTheStreamAreServedWithTheirHeaders()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, holds);
        const auto session = sessionOf({"3 12 Cy", "2 10 Bea"});
        PlayersShare share(*session);
        share.start(kLoopback);
        const Target target = targetOf(share.link());
        // The link must parse into a port before anything is asked of it; a failed QVERIFY ends
        // the test here.
        QVERIFY(target.port != 0);
        const Reply reply = exchange(target.port, getRequest(target.path + name));
        QCOMPARE(reply.status(), QByteArray("HTTP/1.1 200 OK"));
        QCOMPARE(reply.header("Content-Type"), type);
        QVERIFY(reply.body.contains(holds));
        QCOMPARE(reply.header("X-Content-Type-Options"), QByteArray("nosniff"));
        // The token is part of the page's address, so a browser that sent a referrer on would give
        // the whole link away with it.
        QCOMPARE(reply.header("Referrer-Policy"), QByteArray("no-referrer"));
        QCOMPARE(reply.header("Cache-Control"), QByteArray("no-store"));
        // script-src 'self' lets a browser run page.js from the share itself. As long as
        // 'unsafe-inline' is absent, a script written into the markup, say through a character's
        // name, would not run.
        const QByteArray policy = reply.header("Content-Security-Policy");
        QVERIFY(policy.contains("script-src 'self'"));
        QVERIFY(!policy.contains("unsafe-inline"));
        // No script within the page: only its own file.
        QVERIFY(!reply.body.contains("<script>"));
        // The page's own words are filled in, every mark of them.
        if (name.isEmpty()) {
            // A mark left unfilled would show as "@", so the roster of this test must have none in
            // its names. Only the page is checked, because a style sheet may hold "@" in its own
            // right, as in a media query.
            QVERIFY2(!reply.body.contains("@"), reply.body.constData());
            QVERIFY(reply.body.contains("Connection lost. Trying again\u2026"));
        }
    }

    // The combat moves on before anyone connects, so the page and the first message of the stream
    // must both carry the present state, not the one sharing began with. After that, each step
    // must bring one message more.
    void aLatePageIsGivenTheStateAtOnceAndFollowsEachChange()
    {
        const auto session = sessionOf({"3 12 Cy", "2 10 Bea", "12 8 Ash"});
        PlayersShare share(*session);
        share.start(kLoopback);
        const Target target = targetOf(share.link());
        play(*session, QStringLiteral("n"));
        // The expected state is built from the tracker, not asked of the share, so a share that
        // lagged behind its session would be found out.
        QByteArray now = playersSnapshot(boardForPlayers(session->tracker(), kPlayersNamesShown));
        // The page carries the state in itself.
        const Reply page = exchange(target.port, getRequest(target.path));
        // Within the page the state's quotes are escaped for HTML. The names here hold no other
        // character that HTML escapes, so replacing the quotes is enough. replace() changes the
        // copy in place, which is why it is not const.
        QVERIFY(page.body.contains(now.replace('"', "&quot;")));
        StreamClient stream(target.port, target.path + "events");
        QVERIFY(spinUntil([&] { return stream.messages().size() == 1; }, 3s));
        QCOMPARE(stream.messages().at(0), share.snapshot());
        QTRY_COMPARE(share.devices(), 1);
        for (const QString& step : {QStringLiteral("a Ash"), QStringLiteral("n"), QStringLiteral("u")}) {
            const qsizetype before = stream.messages().size();
            play(*session, step);
            // The count must be met exactly: it goes from 1 to 2, 3 and 4 over the three steps.
            // Two messages that arrived together for one step would jump past it, and the wait
            // would run out.
            QVERIFY2(spinUntil([&] { return stream.messages().size() == before + 1; }, 3s), qPrintable(step));
            QCOMPARE(
                stream.messages().last(), playersSnapshot(boardForPlayers(session->tracker(), kPlayersNamesShown)));
        }
        // abort() drops the connection at once, as a phone that goes out of reach might, and the
        // share has to notice by itself that the device is gone.
        stream.socket().abort();
        QTRY_COMPARE(share.devices(), 0);
    }

    void aNewLinkOrAStopCutsEveryoneOffAtOnce_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::newRow("New Link") << false;
        QTest::newRow("Stop Sharing") << true;
    }

    // Both rows share the checks at the end: New Link goes on sharing under another token, while
    // after Stop the test starts sharing again to get a new link.
    void aNewLinkOrAStopCutsEveryoneOffAtOnce()
    {
        QFETCH(bool, stop);
        const auto session = sessionOf({"3 12 Cy"});
        PlayersShare share(*session);
        QVERIFY(!share.isSharing());
        QVERIFY(share.link().isEmpty());
        share.start(kLoopback);
        const QString old = share.link();
        const Target target = targetOf(old);
        StreamClient stream(target.port, target.path + "events");
        QTRY_COMPARE(share.devices(), 1);
        // The spy is made only after the stream has been counted, so the signal for its arrival is
        // not among those it records.
        QSignalSpy devices(&share, &PlayersShare::devicesChanged);
        if (stop)
            share.stop();
        else
            share.newLink();
        // At once: by the time the call returns, the stream is cut.
        QCOMPARE(share.devices(), 0);
        // The share's own count is checked without a wait, but the client's socket learns of the
        // cut only when its events are handled, so this check has to wait.
        QVERIFY(spinUntil([&] { return !stream.open(); }, 2s));
        // One signal for the cut itself. The closing of the client's socket, handled by now, must
        // not report the same device a second time.
        QCOMPARE(devices.count(), 1);
        if (stop) {
            QVERIFY(!share.isSharing());
            QVERIFY(share.link().isEmpty());
            QVERIFY(exchange(target.port, getRequest(target.path)).closed);
            share.start(kLoopback);
        }
        QVERIFY(share.link() != old);
        // The old link is refused, on whatever port it was.
        const Reply refused = exchange(target.port, getRequest(target.path));
        // After New Link the old port may still answer, and then it must be with 404. After Stop
        // and a new start the port may be another one, and then the old one takes no connection.
        // Either counts as refused.
        QVERIFY2(refused.closed || refused.status().startsWith("HTTP/1.1 404"), refused.head.constData());
        const Target now = targetOf(share.link());
        QCOMPARE(exchange(now.port, getRequest(now.path)).status(), QByteArray("HTTP/1.1 200 OK"));
        // 128 bits at least, in hexadecimal.
        QCOMPARE(now.path.size(), 1 + 32 + 1);
    }

    // Every address that stands for all of them, or none, is refused before
    // any socket is made: asked of the rule itself, so that no test ever
    // listens beyond loopback, even with the rule broken.
    void itListensOnOneAddressNeverOnAll_data()
    {
        using Special = QHostAddress::SpecialAddress;
        QTest::addColumn<int>("special");
        QTest::addColumn<bool>("one");
        QTest::newRow("all, either kind") << int{Special::Any} << false;
        QTest::newRow("all IPv4") << int{Special::AnyIPv4} << false;
        QTest::newRow("all IPv6") << int{Special::AnyIPv6} << false;
        QTest::newRow("none") << int{Special::Null} << false;
        QTest::newRow("loopback") << int{Special::LocalHost} << true;
        QTest::newRow("loopback IPv6") << int{Special::LocalHostIPv6} << true;
    }

    void itListensOnOneAddressNeverOnAll()
    {
        QFETCH(int, special);
        QFETCH(bool, one);
        // The row's number is turned back into Qt's enum here; the column holds a plain int.
        QCOMPARE(PlayersShare::isOneAddress(QHostAddress(static_cast<QHostAddress::SpecialAddress>(special))), one);
        // Without an address sharing does not start.
        const auto session = sessionOf({"3 12 Cy"});
        PlayersShare share(*session);
        // A default QHostAddress is null, the same as the row "none". The start must throw and
        // leave the share as if it had never been started.
        QVERIFY_THROWS_EXCEPTION(FileError, share.start(QHostAddress()));
        QVERIFY(!share.isSharing());
        // The addresses offered: loopback among them, last.
        QCOMPARE(PlayersShare::addresses().last(), kLoopback);
    }

    void nothingButThePageIsServed_data()
    {
        // What is asked, with "@" standing for the token.
        QTest::addColumn<QByteArray>("request");
        QTest::newRow("no token") << getRequest("/");
        QTest::newRow("no token, the page") << getRequest("/page.js");
        QTest::newRow("no token, the stream") << getRequest("/events");
        // This has the right length and only hexadecimal digits, so it can be refused only by
        // comparing it with the token.
        QTest::newRow("a wrong token") << getRequest("/0123456789abcdef0123456789abcdef/");
        QTest::newRow("the token's first half") << getRequest("/@half/");
        QTest::newRow("the token but its last digit") << getRequest("/@less/");
        QTest::newRow("the token's first half, then wrong") << getRequest("/@halfwrong/");
        QTest::newRow("the token, its last digit wrong") << getRequest("/@lastwrong/");
        QTest::newRow("the token and a digit more") << getRequest("/@x/");
        QTest::newRow("the token without its slash") << getRequest("/@");
        QTest::newRow("the token in capitals") << getRequest("/@upper/");
        // Tidied up, this path would be the page's own. It must be refused all the same, so the
        // path has to be judged as it was sent.
        QTest::newRow("up and back") << getRequest("/@/../@/");
        QTest::newRow("up to a file") << getRequest("/@/../../../etc/passwd");
        QTest::newRow("up, encoded") << getRequest("/@/..%2f..%2fetc%2fpasswd");
        QTest::newRow("another file") << getRequest("/@/page.html");
        // Paths that begin with ":/" name resources built into a Qt program, so this asks for the
        // script by its place in there.
        QTest::newRow("a resource's own path") << getRequest("/@/:/players/page.js");
        // From here on the token is right and only the method is wrong. The answer must be the
        // same empty 404, so that it does not tell a caller that the token was right.
        QTest::newRow("a post") << QByteArray("POST /@/ HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 3\r\n\r\nabc");
        QTest::newRow("a put") << QByteArray("PUT /@/events HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\n\r\n");
        QTest::newRow("a delete") << QByteArray("DELETE /@/ HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        QTest::newRow("a head") << QByteArray("HEAD /@/ HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    }

    void nothingButThePageIsServed()
    {
        QFETCH(QByteArray, request);
        const auto session = sessionOf({"3 12 Cy"});
        PlayersShare share(*session);
        share.start(kLoopback);
        const Target target = targetOf(share.link());
        const QByteArray token = target.path.mid(1, 32);
        // Gives a hexadecimal digit that is sure to differ from the one passed in: '0' becomes
        // '1', and any other becomes '0'.
        const auto flipped = [](char c) { return c == '0' ? '1' : '0'; };
        QByteArray halfWrong = token;
        // Digits 0 to 15 stay right and 16 to 31 all become wrong, so a comparison that stopped
        // half way would let this token in.
        for (qsizetype i = 16; i < halfWrong.size(); ++i)
            halfWrong[i] = flipped(halfWrong[i]);
        QByteArray lastWrong = token;
        lastWrong[31] = flipped(lastWrong[31]);
        // The order matters: the longer marks go before those they begin with, and the bare "@"
        // goes last. Were "@half" replaced first, "/@halfwrong/" would become sixteen digits
        // followed by "wrong", and the case it is meant for would not be tried.
        request.replace("@halfwrong", halfWrong);
        request.replace("@lastwrong", lastWrong);
        request.replace("@half", token.left(16));
        request.replace("@less", token.left(31));
        // A token without letters is the same in capitals and would rightly be served, so in that
        // rare case a plain wrong word is sent instead.
        request.replace("@upper", token.toUpper() == token ? "NOTTHETOKEN" : token.toUpper());
        request.replace("@", token);
        const Reply reply = exchange(target.port, request);
        QCOMPARE(reply.status(), QByteArray("HTTP/1.1 404 Not Found"));
        QVERIFY2(reply.body.isEmpty(), reply.body.constData());
        QCOMPARE(reply.header("Cache-Control"), QByteArray("no-store"));
        // The program is as it was.
        QCOMPARE(session->tracker().phase(), 12);
        QCOMPARE(share.devices(), 0);
    }

    void aWebSocketUpgradeIsNeverTakenUp_data()
    {
        QTest::addColumn<bool>("token");
        QTest::newRow("without the token") << false;
        QTest::newRow("with the token") << true;
    }

    void aWebSocketUpgradeIsNeverTakenUp()
    {
        // No socket of another protocol: with the token it is the stream,
        // as any request for it, without it nothing.
        QFETCH(bool, token);
        const auto session = sessionOf({"3 12 Cy"});
        PlayersShare share(*session);
        share.start(kLoopback);
        const Target target = targetOf(share.link());
        // An event stream does not end by itself, so the exchange is given one second and then
        // judged by what has arrived.
        const Reply reply = exchange(target.port,
            getRequest((token ? target.path : QByteArray("/")) + "events",
                "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                "Sec-WebSocket-Version: 13\r\n"),
            1s);
        // 101 is the status with which a server takes up an upgrade.
        QVERIFY2(!reply.head.contains(" 101 "), reply.head.constData());
        QCOMPARE(reply.status(), token ? QByteArray("HTTP/1.1 200 OK") : QByteArray("HTTP/1.1 404 Not Found"));
        QCOMPARE(reply.header("Content-Type"), token ? QByteArray("text/event-stream; charset=utf-8") : QByteArray());
    }

    void hostileClientsAreCutOffAndThePageStillServed_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a header of 1 MB") << QStringLiteral("huge");
        QTest::newRow("headers of 40 kB, whole") << QStringLiteral("padded");
        QTest::newRow("garbage") << QStringLiteral("garbage");
        QTest::newRow("a byte a second") << QStringLiteral("slow");
        // This kind has no branch in the test: the client connects and sends nothing at all.
        QTest::newRow("silent") << QStringLiteral("silent");
    }

    void hostileClientsAreCutOffAndThePageStillServed()
    {
        QFETCH(QString, kind);
        const auto session = sessionOf({"3 12 Cy", "2 10 Bea"});
        PlayersShare share(*session);
        share.start(kLoopback);
        const Target target = targetOf(share.link());
        const auto socket = connectTo(target.port);
        QVERIFY(socket->state() == QAbstractSocket::ConnectedState);
        QByteArray got;
        QObject::connect(socket.get(), &QIODevice::readyRead, [&] { got += socket->readAll(); });
        const QByteArray request = getRequest(target.path);
        if (kind == QLatin1String("huge")) {
            socket->write("GET " + target.path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Big: ");
            // The header line is never ended, so the request never becomes whole; the share has to
            // give up on it before its end.
            socket->write(QByteArray(1024 * 1024, 'a'));
        } else if (kind == QLatin1String("padded")) {
            // Within what the HTTP parser takes, past what a page asks.
            QByteArray headers;
            // Forty headers of 1011 or 1012 bytes make 40470 bytes. The request is whole and has
            // the right token, so its size is the only reason to refuse it.
            for (int i = 0; i < 40; ++i)
                headers += "X-Pad-" + QByteArray::number(i) + ": " + QByteArray(1000, 'a') + "\r\n";
            socket->write(getRequest(target.path, headers));
        } else if (kind == QLatin1String("garbage")) {
            // The fixed seed gives the same bytes in each run, so a failure can be repeated.
            QRandomGenerator random(43);
            QByteArray bytes(8192, Qt::Uninitialized);
            random.generate(bytes.begin(), bytes.end());
            socket->write(bytes);
        }
        QTimer drip;
        qsizetype dripped = 0;
        if (kind == QLatin1String("slow")) {
            connect(&drip, &QTimer::timeout, socket.get(), [&] {
                // The last byte is never sent, so the request stays unfinished however long the
                // drip goes on. As a byte keeps coming each second, a time limit that began anew
                // with each byte would not end this connection.
                if (dripped < request.size() - 1)
                    socket->write(request.mid(dripped++, 1));
            });
            drip.start(1000);
        }
        // Meanwhile the combat goes on and another page is served.
        play(*session, QStringLiteral("n"));
        // The bad client is still being dealt with here, so a share that handled one connection
        // after another would fail at this point.
        QCOMPARE(exchange(target.port, request).status(), QByteArray("HTTP/1.1 200 OK"));
        // Cut off within the time a request has, and never answered with
        // the page.
        const auto bound = PlayersShare::kRequestTime + 2s;
        // The wait ends as soon as the share closes the connection. A large request may be cut
        // early, while the silent client is held until its time is up; the two seconds are leeway
        // for that.
        QVERIFY(spinUntil([&] { return socket->state() == QAbstractSocket::UnconnectedState; }, bound));
        QVERIFY2(!got.contains("200 OK") && !got.contains("Turn"), got.left(200).constData());
        QCOMPARE(exchange(target.port, request).status(), QByteArray("HTTP/1.1 200 OK"));
    }

    void aPageThatStopsReadingIsCutOffNotWaitedFor()
    {
        // Ten characters with six long notes each let through: every state
        // is some 15 kB, and the page reads none of them.
        const auto session = sessionOf(
            {"12 1 A", "12 2 B", "12 3 C", "12 4 D", "12 5 E", "12 6 F", "12 7 G", "12 8 H", "12 9 I", "12 10 J"});
        for (int line = 0; line < 10; ++line) {
            // Six notes of 240 letters for each of ten characters make 14400 bytes, nearly the
            // whole of each state.
            for (int note = 0; note < 6; ++note)
                session->addNote(line, std::string(240, static_cast<char>('a' + note)), 0);
            session->setNotesShown(line, true);
        }
        PlayersShare share(*session);
        share.start(kLoopback);
        const Target target = targetOf(share.link());
        const auto stuck = connectTo(target.port);
        // Without this limit Qt would go on emptying the system's buffer into its own memory, and
        // the share would never feel that the page had stopped reading. With it, and with no read
        // here, the data backs up to the share.
        stuck->setReadBufferSize(1024);
        stuck->write(getRequest(target.path + "events"));
        QVERIFY(spinUntil([&] { return share.devices() == 1; }, 2s));
        // Its buffers and the system's fill, then the share's own up to
        // the limit; the steps go on all the while.
        int steps = 0;
        // processEvents gives the share its turn to write and to cut the client off. The bound on
        // the steps makes a share that never does so fail the test instead of running on without
        // end.
        while (share.devices() == 1 && steps < 20000) {
            session->nextPhase();
            ++steps;
            QCoreApplication::processEvents();
        }
        QVERIFY2(share.devices() == 0, qPrintable(QStringLiteral("still following after %1 steps").arg(steps)));
        QCOMPARE(exchange(target.port, getRequest(target.path)).status(), QByteArray("HTTP/1.1 200 OK"));
    }

    void pastSixtyFourConnectionsTheRestAreTurnedAway()
    {
        const auto session = sessionOf({"3 12 Cy"});
        PlayersShare share(*session);
        share.start(kLoopback);
        const Target target = targetOf(share.link());
        // A list builds each client in place and does not move it when more are added.
        std::list<StreamClient> clients;
        for (int i = 0; i < 100; ++i)
            clients.emplace_back(target.port, target.path + "events");
        const auto count = [&](const QByteArray& status) {
            return std::count_if(
                clients.begin(), clients.end(), [&](const StreamClient& c) { return c.received().startsWith(status); });
        };
        // Waits until each of the hundred has one of the two answers, so a connection left hanging
        // without a reply fails here and does not just go uncounted.
        const bool all = spinUntil([&] { return count("HTTP/1.1 200") + count("HTTP/1.1 503") == 100; }, 10s);
        QVERIFY2(all,
            qPrintable(
                QStringLiteral("%1 served, %2 turned away").arg(count("HTTP/1.1 200")).arg(count("HTTP/1.1 503"))));
        QCOMPARE(count("HTTP/1.1 200"), PlayersShare::kMaxConnections);
        QCOMPARE(count("HTTP/1.1 503"), 100 - PlayersShare::kMaxConnections);
        QCOMPARE(share.devices(), PlayersShare::kMaxConnections);
        // Each one served follows the combat.
        play(*session, QStringLiteral("n"));
        QVERIFY(spinUntil(
            [&] {
                // The first message is the state on connecting and the second is the step just
                // played.
                return std::count_if(clients.begin(), clients.end(), [](const StreamClient& c) {
                    return c.messages().size() == 2;
                }) == PlayersShare::kMaxConnections;
            },
            5s));
        // Destroying the clients closes their connections. The places must become free again, or
        // the request below would be turned away with 503 as well.
        clients.clear();
        QTRY_COMPARE(share.devices(), 0);
        QCOMPARE(exchange(target.port, getRequest(target.path)).status(), QByteArray("HTTP/1.1 200 OK"));
    }

    void nothingOfAHiddenCharacterReachesThePage_data()
    {
        // The same combat with Ghost hidden and without Ghost at all; the
        // steps on Ghost are made only where it is. Ghost (Speed 4,
        // Dexterity 20) acts first in phases 3, 6, 9 and 12; in 3 and 9 no
        // one else does.
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("due") << QStringList{"a Cy", "a Ghost", "a Bea", "n", "n", "n", "a Ghost", "n", "n", "n"};
        // The session starts in phase 12, so three steps lead to phase 3 and six more to phase 9,
        // the two in which Ghost acts alone.
        QTest::newRow("acting alone") << QStringList{"n", "n", "n", "a Ghost", "n", "n", "n", "n", "n", "n", "a Ghost"};
        QTest::newRow("holding") << QStringList{"h Ghost", "a Cy", "a Ghost", "a Bea", "n", "n", "n", "h Ghost", "n"};
        QTest::newRow("out") << QStringList{"o Ghost", "a Cy", "n", "n", "n", "n", "n", "n"};
        QTest::newRow("with counters") << QStringList{"k Ghost", "d Ghost", "w Ghost", "a Cy", "n", "d Ghost", "r"};
        QTest::newRow("with notes") << QStringList{"t Ghost", "n", "n", "n", "t Ghost", "n", "a Cy"};
    }

    // Two combats run side by side, each with its own share, and what the two send is compared.
    // This finds any trace of the hidden character, such as an extra message or a gap in the
    // order, and not only its name.
    void nothingOfAHiddenCharacterReachesThePage()
    {
        QFETCH(QStringList, steps);
        const std::vector<std::string> roster{"3 12 Cy", "2 10 Bea"};
        std::vector<std::string> withGhost = roster;
        // Ghost is added last, so the other characters have the same line numbers in both
        // sessions.
        withGhost.emplace_back("4 20 Ghost");
        const auto with = sessionOf(withGhost);
        // Ghost is hidden before the share exists, so there is no earlier state with Ghost in it
        // that could be sent.
        with->setHidden(lineNamed(*with, "Ghost"), true);
        const auto without = sessionOf(roster);
        PlayersShare withShare(*with);
        PlayersShare withoutShare(*without);
        withShare.start(kLoopback);
        withoutShare.start(kLoopback);
        const Target a = targetOf(withShare.link());
        const Target b = targetOf(withoutShare.link());
        StreamClient withStream(a.port, a.path + "events");
        StreamClient withoutStream(b.port, b.path + "events");
        QVERIFY(
            spinUntil([&] { return withStream.messages().size() == 1 && withoutStream.messages().size() == 1; }, 3s));
        for (const QString& step : steps) {
            play(*with, step);
            if (!step.endsWith(QLatin1String("Ghost")))
                play(*without, step);
            // The page, the state and the stream, byte for byte; and a step
            // on Ghost alone sends nothing at all.
            const auto caughtUp = [](const StreamClient& stream, PlayersShare& share) {
                // After a step on Ghost alone this is true at once, as the last message already
                // equals the unchanged snapshot. It shows that nothing is missing, but not that
                // nothing more is on its way.
                return !stream.messages().isEmpty() && stream.messages().last() == share.snapshot();
            };
            QVERIFY(spinUntil(
                [&] { return caughtUp(withStream, withShare) && caughtUp(withoutStream, withoutShare); }, 3s));
            // The condition is never met, so this lets events run for 20 ms and a message that
            // should not have been sent can still arrive before the streams are compared.
            spinUntil([] { return false; }, 20ms);
            QCOMPARE(withStream.received(), withoutStream.received());
            QCOMPARE(withShare.snapshot(), withoutShare.snapshot());
            // Only the bodies are compared. The two shares have different tokens, so a page that
            // wrote its own link into its body would fail here.
            QCOMPARE(exchange(a.port, getRequest(a.path)).body, exchange(b.port, getRequest(b.path)).body);
        }
        // The combat did move: the page was told.
        QVERIFY(withStream.messages().size() > 1);
        QVERIFY(!withStream.received().contains("Ghost"));
    }
};

// The guiless main makes a QCoreApplication, which gives the sockets and timers their event loop
// and needs no display.
QTEST_GUILESS_MAIN(PlayersShareTest)
#include "PlayersShareTest.moc"
