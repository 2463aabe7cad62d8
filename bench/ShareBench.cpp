// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// Sharing the Players' View on a full roster with ten pages following it
// (streams read on loopback by a thread of their own, as phones would):
// a Next Phase against the same step with sharing off, taking turns in one
// loop, and the time from the step to the last page having the new state.
#include "core/PlayersBoard.h"
#include "core/Random.h"
#include "core/RosterLine.h"
#include "core/Tracker.h"
#include "session/PlayersShare.h"
#include "session/Session.h"

#include "bench/Ratios.h"
#include "tests/support/SessionProbe.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>

using namespace orvanel;
using orvanel::bench::verdict;
using orvanel::testing::mutableTracker;

namespace {

constexpr int kFull = Tracker::kMaxLines;
constexpr int kPages = 10;
using Clock = std::chrono::steady_clock;

std::unique_ptr<Session> fullSession()
{
    auto session = std::make_unique<Session>(std::make_unique<SeededRandom>(7));
    session->start(std::nullopt);
    std::mt19937 gen(42);
    std::vector<std::string> lines;
    for (int i = 0; i < kFull; ++i) {
        const int speed = static_cast<int>(gen() % 12) + 1;
        const int dexterity = static_cast<int>(gen() % 255) + 1;
        lines.push_back(makeRosterLine(speed, dexterity, "Character " + std::to_string(i)));
    }
    mutableTracker(*session).addLines(lines);
    mutableTracker(*session).recompute();
    return session;
}

// The ten pages, on a thread of their own: each counts the messages it has
// whole and when it had the last.
class Pages : public QObject {
public:
    struct Page {
        QTcpSocket* socket = nullptr;
        QByteArray pending;
        std::atomic<int> messages{0};
        std::atomic<std::int64_t> lastNs{0};
    };

    void open(quint16 port, const QByteArray& path)
    {
        for (Page& page : pages_) {
            page.socket = new QTcpSocket(this);
            page.socket->connectToHost(QHostAddress::LocalHost, port);
            page.socket->write(
                "GET " + path + "events HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: text/event-stream\r\n\r\n");
            QObject::connect(page.socket, &QIODevice::readyRead, this, [&page] {
                page.pending += page.socket->readAll();
                qsizetype end = 0;
                while ((end = page.pending.indexOf("\n\n")) >= 0) {
                    if (page.pending.contains("data: ") && page.pending.indexOf("data: ") < end) {
                        page.lastNs = Clock::now().time_since_epoch().count();
                        ++page.messages;
                    }
                    page.pending.remove(0, end + 2);
                }
            });
        }
    }
    // Connections that mean harm, beside the pages: silent ones, and ones
    // that send a request a byte at a time, each tenth of a second.
    void attack(quint16 port, const QByteArray& path, int silent, int slow)
    {
        for (int i = 0; i < silent + slow; ++i) {
            auto* socket = new QTcpSocket(this);
            socket->connectToHost(QHostAddress::LocalHost, port);
            if (i < silent)
                continue;
            auto* drip = new QTimer(socket);
            const QByteArray request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
            QObject::connect(drip, &QTimer::timeout, socket, [socket, request, sent = qsizetype{0}]() mutable {
                if (sent < request.size() - 1 && socket->state() == QAbstractSocket::ConnectedState)
                    socket->write(request.mid(sent++, 1));
            });
            drip->start(100);
        }
    }
    int fewest() const
    {
        int least = INT32_MAX;
        for (const Page& page : pages_)
            least = std::min(least, page.messages.load());
        return least;
    }
    std::int64_t lastNs() const
    {
        std::int64_t last = 0;
        for (const Page& page : pages_)
            last = std::max(last, page.lastNs.load());
        return last;
    }

private:
    std::array<Page, kPages> pages_;
};

// The step and what follows it on the window's thread: the posted events,
// the share's reading of the state and its writes.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// Arg 0: the ten pages alone; 1: with 40 silent and 10 slow connections
// beside them.
void BM_NextPhaseShared(benchmark::State& state)
{
    const bool attacked = state.range(0) == 1;
    const auto shared = fullSession();
    const auto alone = fullSession();
    PlayersShare share(*shared);
    share.start(QHostAddress(QHostAddress::LocalHost));
    const QUrl link(share.link());
    QThread thread;
    Pages pages;
    pages.moveToThread(&thread);
    thread.start();
    QMetaObject::invokeMethod(
        &pages, [&] { pages.open(static_cast<quint16>(link.port()), link.path(QUrl::FullyEncoded).toLatin1()); });
    if (attacked)
        QMetaObject::invokeMethod(&pages,
            [&] { pages.attack(static_cast<quint16>(link.port()), link.path(QUrl::FullyEncoded).toLatin1(), 40, 10); });
    const Clock::time_point waitUntil = Clock::now() + std::chrono::seconds(10);
    while ((pages.fewest() < 1 || share.devices() < kPages) && Clock::now() < waitUntil)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (share.devices() < kPages)
        state.SkipWithError("the pages did not connect");
    double step = 0;
    double floor = 0;
    std::vector<double> latencies;
    for (auto _ : state) {
        const int before = pages.fewest();
        auto start = Clock::now();
        shared->nextPhase();
        settle();
        const double taken = seconds(Clock::now() - start);
        step += taken;
        // Every page has it, or it is late past any goal.
        const Clock::time_point most = Clock::now() + std::chrono::seconds(2);
        while (pages.fewest() <= before && Clock::now() < most)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        const double latency = pages.fewest() > before
            ? static_cast<double>(pages.lastNs() - start.time_since_epoch().count()) * 1e-9
            : 2.0;
        latencies.push_back(latency);
        start = Clock::now();
        alone->nextPhase();
        settle();
        floor += seconds(Clock::now() - start);
        state.SetIterationTime(taken);
    }
    // The pages' sockets go on their own thread, before it ends.
    QMetaObject::invokeMethod(
        &pages, [&] { qDeleteAll(pages.children()); }, Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();
    std::sort(latencies.begin(), latencies.end());
    const double rounds = static_cast<double>(latencies.size());
    state.counters["step_ms"] = 1e3 * step / rounds;
    state.counters["floor_ms"] = 1e3 * floor / rounds;
    state.counters["ratio"] = floor > 0 ? step / floor : 0;
    state.counters["latency_ms"] = latencies.empty() ? 0 : 1e3 * latencies[latencies.size() / 2];
    state.counters["worst_ms"] = latencies.empty() ? 0 : 1e3 * latencies.back();
}
// Each run lasts about as long as a connection has to ask, so that the
// attackers are there all the while.
BENCHMARK(BM_NextPhaseShared)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void printRatios(const orvanel::bench::RatioReporter& reporter)
{
    std::printf("\nSharing with %d pages on a full roster (%d lines):\n", kPages, kFull);
    const struct {
        const char* run;
        const char* step;
        const char* latency;
    } runs[] = {
        {"BM_NextPhaseShared/0/manual_time", "Next Phase shared vs not shared",
            "The step to the last of the pages, median"},
        {"BM_NextPhaseShared/1/manual_time", "The same with 40 silent and 10 slow connections beside",
            "The step to the last of the pages then, median"},
    };
    for (const auto& r : runs) {
        const double ratio = reporter.counter(r.run, "ratio");
        std::printf("  %-62s %6.2f  goal <= 1.5  %s  (%.2f ms against %.2f ms)\n", r.step, ratio, verdict(ratio <= 1.5),
            reporter.counter(r.run, "step_ms"), reporter.counter(r.run, "floor_ms"));
        const double latency = reporter.counter(r.run, "latency_ms");
        std::printf("  %-62s %6.1f ms  goal <= 200  %s  (worst %.1f ms)\n", r.latency, latency, verdict(latency <= 200),
            reporter.counter(r.run, "worst_ms"));
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    orvanel::bench::runThenPrint(argc, argv, printRatios);
    return 0;
}
