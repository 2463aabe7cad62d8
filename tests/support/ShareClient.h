// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

// A client of the players' page for the tests and the bench, on loopback
// only: each exchange is bounded in time and ends by itself.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>

namespace orvanel::testing {

using namespace std::chrono_literals;

// Runs the event loop (the server lives on this thread) until done() or
// the time is up; returns done().
inline bool spinUntil(const std::function<bool()>& done, std::chrono::milliseconds most)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < most.count())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// The port and the path of a link, which must be on loopback.
struct Target {
    quint16 port = 0;
    QByteArray path;
};

inline Target targetOf(const QString& link)
{
    const QUrl url(link);
    if (url.host() != QLatin1String("127.0.0.1"))
        return {};
    return {static_cast<quint16>(url.port()), url.path(QUrl::FullyEncoded).toLatin1()};
}

inline std::unique_ptr<QTcpSocket> connectTo(quint16 port)
{
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(QHostAddress::LocalHost, port);
    spinUntil(
        [&] {
            return socket->state() != QAbstractSocket::ConnectingState
                && socket->state() != QAbstractSocket::HostLookupState;
        },
        2s);
    return socket;
}

// What came back for one request: the head, the body, and whether the
// server closed the connection.
struct Reply {
    QByteArray head;
    QByteArray body;
    bool closed = false;
    QByteArray status() const { return head.left(head.indexOf("\r\n")); }
    QByteArray header(const QByteArray& name) const
    {
        for (const QByteArray& line : head.split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
                return line.mid(colon + 1).trimmed();
        }
        return {};
    }
};

// Sends the bytes and reads until the answer is whole (its head, and a
// body of its Content-Length), the server closes, or the time is up.
inline Reply exchange(quint16 port, const QByteArray& request, std::chrono::milliseconds most = 3s)
{
    Reply reply;
    const auto socket = connectTo(port);
    if (socket->state() != QAbstractSocket::ConnectedState) {
        reply.closed = true;
        return reply;
    }
    socket->write(request);
    QByteArray got;
    const auto whole = [&] {
        got += socket->readAll();
        if (socket->state() == QAbstractSocket::UnconnectedState)
            return true;
        const qsizetype end = got.indexOf("\r\n\r\n");
        if (end < 0)
            return false;
        Reply head;
        head.head = got.left(end);
        const QByteArray length = head.header("Content-Length");
        return !length.isEmpty() && got.size() >= end + 4 + length.toLongLong();
    };
    spinUntil(whole, most);
    got += socket->readAll();
    reply.closed = socket->state() == QAbstractSocket::UnconnectedState;
    const qsizetype end = got.indexOf("\r\n\r\n");
    reply.head = end < 0 ? got : got.left(end);
    reply.body = end < 0 ? QByteArray() : got.mid(end + 4);
    return reply;
}

inline QByteArray getRequest(const QByteArray& path, const QByteArray& more = {})
{
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + more + "\r\n";
}

// A page's stream of the state, kept open: what it has been sent so far.
class StreamClient {
public:
    StreamClient(quint16 port, const QByteArray& path)
        : socket_(connectTo(port))
    {
        socket_->write(getRequest(path, "Accept: text/event-stream\r\n"));
        QObject::connect(socket_.get(), &QIODevice::readyRead, [this] { received_ += socket_->readAll(); });
        // What came while it connected.
        received_ += socket_->readAll();
    }
    bool open() const { return socket_->state() == QAbstractSocket::ConnectedState; }
    // Everything after the head.
    QByteArray body() const
    {
        const qsizetype end = received_.indexOf("\r\n\r\n");
        return end < 0 ? QByteArray() : received_.mid(end + 4);
    }
    const QByteArray& received() const { return received_; }
    // The messages' data, in order.
    QList<QByteArray> messages() const
    {
        QList<QByteArray> all;
        for (const QByteArray& event : body().split('\n'))
            if (event.startsWith("data: "))
                all << event.mid(6);
        return all;
    }
    QTcpSocket& socket() { return *socket_; }

private:
    std::unique_ptr<QTcpSocket> socket_;
    QByteArray received_;
};

} // namespace orvanel::testing
