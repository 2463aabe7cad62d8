// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <memory>
#include <vector>

class QHttpServerResponder;
class QTcpSocket;

namespace orvanel {

class Session;
struct PlayersBoard;

// The Players' View's lines, worded once for the view and for the page.
struct PlayersLines {
    enum class Kind { Count, Next, Done, Due, None, Aborted, Recovers, Out };
    struct Row {
        QString text; // as shown, its mark first
        QString spoken; // as a screen reader reads it
        Kind kind = Kind::Due;
    };
    QString heading;
    std::vector<Row> rows; // never empty: "Nobody acts in this phase"
    QString holders; // empty while nobody holds
    QString next; // empty while no phase to come has anyone acting
    QStringList details;
};
PlayersLines playersLines(const PlayersBoard& board);

// What the players' page is sent: the Players' View's lines as the view
// shows them, as compact JSON. Nothing of a character hidden from the
// players is in it, so the same bytes go out whether or not one is there.
QByteArray playersSnapshot(const PlayersBoard& board);
// The lines of what the players are let see of each character besides its
// name ("Dov: STUN 22/30, END hurt; Entangled"), as the view shows them.
QStringList playersDetails(const PlayersBoard& board);

// Sharing the Players' View with the players' own phones: a small web server
// that serves one read-only page and a stream of the view's state, on one
// address of this machine, behind a link that carries a random token. It is
// off until started, and stops with the program. No request changes
// anything; a request without the token gets a bare 404. The window never
// waits on a device: writes are queued and a device that falls behind or
// sends too much is cut off.
class PlayersShare : public QObject {
    Q_OBJECT

public:
    // At most this many connections at once; more are told 503.
    static constexpr int kMaxConnections = 64;
    // A connection that has not asked for something whole in this time
    // since it came or was last answered is closed (a stream is exempt).
    static constexpr std::chrono::milliseconds kRequestTime{4000};
    // What a connection may send between two answers: a request is a line
    // and a few headers.
    static constexpr qint64 kMaxRequestBytes = qint64{16} * 1024;
    // A device this far behind in reading its stream is cut off; it
    // reconnects and is sent the state whole.
    static constexpr qint64 kMaxBacklog = qint64{256} * 1024;
    // A comment down every stream this often, whatever the combat does, so
    // that a device gone is noticed.
    static constexpr std::chrono::seconds kHeartbeat{15};

    explicit PlayersShare(const Session& session, QObject* parent = nullptr);
    ~PlayersShare() override;

    // The machine's addresses the game master may pick, the default first:
    // the first private IPv4 address, then the others, loopback last.
    static QList<QHostAddress> addresses();
    // Whether an address is one of this computer's, not all of them (nor
    // none): the only kind sharing listens on.
    static bool isOneAddress(const QHostAddress& address);

    // Starts (or starts again) on this address, on the port given or one
    // the system picks (0), with a new token. Throws FileError, not
    // sharing, when the address cannot be listened on, and for an address
    // of all interfaces.
    void start(const QHostAddress& address, quint16 port = 0);
    // Every device is cut off and the port closed.
    void stop();
    // A new token on the same address and port: every device is cut off
    // at once, and only the new link works.
    void newLink();

    bool isSharing() const { return server_ != nullptr; }
    // The link to open ("http://192.168.1.20:41234/TOKEN/"), empty when
    // not sharing.
    QString link() const;
    // The pages following the state now.
    int devices() const { return static_cast<int>(streams_.size()); }
    // The state as last sent (or to be sent) to the pages.
    QByteArray snapshot();

signals:
    void sharingChanged();
    void devicesChanged(int devices);

private:
    class Listener;
    class Server;
    friend class Server;
    struct Stream {
        QPointer<QTcpSocket> socket;
        std::unique_ptr<QHttpServerResponder> responder;
    };

    // The page, its assets and the stream, each answered whole; anything
    // else a bare 404.
    void answer(QHttpServerResponder&& responder, QByteArrayView path, bool get);
    bool tokenMatches(QByteArrayView given) const;
    bool isStream(const QTcpSocket* socket) const;
    void openStream(QHttpServerResponder&& responder);
    void dropStream(QTcpSocket* socket);
    void followSession();
    // Reads the view's state, and sends it to every page if it changed.
    void update();
    void sendToAll(const QByteArray& event);
    void cutEveryoneOff();

    const Session& session_;
    std::unique_ptr<Server> server_;
    QPointer<Listener> listener_;
    QByteArray token_;
    QHostAddress address_;
    quint16 port_ = 0;
    std::vector<Stream> streams_;
    QByteArray sent_;
    bool updatePending_ = false;
    QTimer heartbeat_;
};

} // namespace orvanel
