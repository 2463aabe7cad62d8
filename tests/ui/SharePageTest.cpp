// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// The players' page in a real browser: a headless Chromium opens it on
// loopback after each step of a combat played through the session, and
// what it shows is what the Players' View shows, line for line. Its
// screenshots, phone and TV sized, light and dark, are left in
// build/tests/share-page/ to be looked at.
#include "core/Combat.h"
#include "core/RosterLine.h"
#include "core/Tracker.h"
#include "session/PlayersShare.h"
#include "session/Session.h"
#include "tests/support/ScriptedRandom.h"
#include "tests/support/ShareClient.h"
#include "ui/players/PlayersView.h"

#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QtTest>
#include <functional>
#include <optional>
#include <unistd.h>

using namespace orvanel;
using namespace orvanel::testing;

namespace {

// Chromium as the suite runs it: headless, nothing fetched of its own,
// a profile of its own; without its sandbox only where it must be (root).
QStringList chromiumArguments(const QString& profile)
{
    QStringList arguments{QStringLiteral("--headless"), QStringLiteral("--disable-gpu"),
        QStringLiteral("--disable-quic"), QStringLiteral("--no-first-run"),
        QStringLiteral("--disable-background-networking"), QStringLiteral("--disable-component-update"),
        QStringLiteral("--disable-sync"), QStringLiteral("--user-data-dir=") + profile};
    if (geteuid() == 0)
        arguments << QStringLiteral("--no-sandbox");
    return arguments;
}

// Runs Chromium with these arguments, the event loop turning meanwhile (the
// server lives on this thread); what it printed, or a null array when it
// did not end in time. While it runs, meanwhile() is called as the loop
// turns, once each time.
std::optional<QByteArray> runChromium(const QStringList& arguments, const std::function<void()>& meanwhile = {})
{
    QTemporaryDir profile;
    QProcess chromium;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), profile.path());
    chromium.setProcessEnvironment(environment);
    chromium.setProcessChannelMode(QProcess::SeparateChannels);
    chromium.start(
        QStringLiteral("chromium"), chromiumArguments(profile.path() + QStringLiteral("/profile")) + arguments);
    const bool ended = spinUntil(
        [&] {
            if (meanwhile)
                meanwhile();
            return chromium.state() == QProcess::NotRunning;
        },
        60s);
    if (!ended) {
        chromium.kill();
        chromium.waitForFinished(5000);
        return std::nullopt;
    }
    return chromium.readAllStandardOutput();
}

// The text of the elements the page shows, by id, in the view's order: the
// heading, each row, the holders and the next phase where shown, each
// detail.
QStringList pageLines(const QByteArray& dom)
{
    const QString html = QString::fromUtf8(dom);
    const auto text
        = [](const QString& inner) { return QTextDocumentFragment::fromHtml(inner).toPlainText().trimmed(); };
    QStringList lines;
    const QRegularExpression heading(QStringLiteral("<h1 id=\"heading\"[^>]*>(.*?)</h1>"));
    lines << text(heading.match(html).captured(1));
    const auto items = [&](const QString& id) {
        const QRegularExpression list(QStringLiteral("<(?:ol|ul) id=\"%1\"([^>]*)>(.*?)</(?:ol|ul)>").arg(id));
        const auto found = list.match(html);
        if (found.captured(1).contains(QLatin1String("hidden")))
            return;
        const QRegularExpression item(QStringLiteral("<li[^>]*>(.*?)</li>"));
        for (auto it = item.globalMatch(found.captured(2)); it.hasNext();)
            lines << text(it.next().captured(1));
    };
    items(QStringLiteral("rows"));
    for (const QString& id : {QStringLiteral("holders"), QStringLiteral("next")}) {
        const QRegularExpression line(QStringLiteral("<p id=\"%1\"([^>]*)>(.*?)</p>").arg(id));
        const auto found = line.match(html);
        if (!found.captured(1).contains(QLatin1String("hidden")))
            lines << text(found.captured(2));
    }
    items(QStringLiteral("details"));
    return lines;
}

// The same of the Players' View, from its labels.
QStringList viewLines(const PlayersView& view)
{
    QStringList lines;
    const auto label = [&](const QString& name) { return view.findChild<QLabel*>(name); };
    lines << label(QStringLiteral("playersHeading"))->text();
    for (int i = 0;; ++i) {
        const QLabel* name = label(QStringLiteral("playersName%1").arg(i));
        if (!name)
            break;
        if (name->isVisibleTo(&view))
            lines << name->text().trimmed();
    }
    for (const QString& name : {QStringLiteral("playersHolders"), QStringLiteral("playersNext")})
        if (label(name)->isVisibleTo(&view))
            lines << label(name)->text();
    if (label(QStringLiteral("playersDetails"))->isVisibleTo(&view))
        lines << label(QStringLiteral("playersDetails"))->text().split(QLatin1Char('\n'));
    return lines;
}

int lineNamed(const Session& session, const std::string& name)
{
    for (int i = 0; i < session.tracker().lineCount(); ++i)
        if (nameOf(session.tracker().lineAt(i)) == name)
            return i;
    return -1;
}

} // namespace

class SharePageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("chromium")).isEmpty())
            QSKIP("Chromium is not installed (tools/install-deps installs it); the page is not opened in a browser.");
    }

    void thePageShowsWhatTheViewShowsAtEachStep()
    {
        Session session(std::make_unique<ScriptedRandom>());
        session.start(std::nullopt);
        // Zo\xEB: a name beyond ASCII, in the roster's code page.
        for (const auto& [name, speed, dexterity] : std::vector<std::tuple<std::string, int, int>>{
                 {"Cy", 3, 12}, {"Bea", 2, 10}, {"Ash", 12, 8}, {"Ghost", 4, 20}, {"Zo\xEB", 6, 14}, {"Dov", 5, 15}})
            session.addCharacter(name, speed, dexterity);
        session.setHidden(lineNamed(session, "Ghost"), true);
        PlayersView view(session);
        view.resize(800, 600);
        view.show();
        PlayersShare share(session);
        share.start(QHostAddress(QHostAddress::LocalHost));
        const QString link = share.link();
        QVERIFY(QUrl(link).host() == QLatin1String("127.0.0.1"));
        const QString shots = QStringLiteral(ORVANEL_SHOTS_DIR);
        QDir().mkpath(shots);

        const int dov = lineNamed(session, "Dov");
        const int zoe = lineNamed(session, "Zo\xEB");
        const std::vector<std::pair<QString, std::function<void()>>> steps{
            {QStringLiteral("start"), [] {}},
            {QStringLiteral("turn 2, phase 1"), [&] { session.nextPhase(); }},
            {QStringLiteral("phase 2"), [&] { session.nextPhase(); }},
            {QStringLiteral("Dov acted"), [&] { session.markActed(dov); }},
            {QStringLiteral("Ash holds"), [&] { session.hold(lineNamed(session, "Ash")); }},
            {QStringLiteral("counters shown"),
                [&] {
                    session.setCounters(dov, {{"STUN", 22, 30, 0, true}, {"END", 12, 40}});
                    session.setCountersShown(dov, CountersShown::Exact);
                    session.setCounters(zoe, {{"STUN", 9, 30, 0, true}});
                    session.setCountersShown(zoe, CountersShown::Words);
                    session.addNote(zoe, "Entangled", 3);
                    session.setNotesShown(zoe, true);
                }},
            {QStringLiteral("phase 3, where Ghost acts first"), [&] { session.nextPhase(); }},
            {QStringLiteral("Ghost acts"), [&] { session.markActed(lineNamed(session, "Ghost")); }},
            {QStringLiteral("phase 5"),
                [&] {
                    session.nextPhase();
                    session.nextPhase();
                }},
            {QStringLiteral("Dov acted"), [&] { session.markActed(dov); }},
            {QStringLiteral("Ash holds"), [&] { session.hold(lineNamed(session, "Ash")); }},
            {QStringLiteral("phase 6"), [&] { session.nextPhase(); }},
            {QStringLiteral("Zo\xEB aborts"), [&] { session.abortAction(zoe); }},
            {QStringLiteral("Bea is stunned"), [&] { session.stun(lineNamed(session, "Bea")); }},
            {QStringLiteral("Ghost and Cy out"),
                [&] {
                    session.setOut(lineNamed(session, "Ghost"), true);
                    session.setOut(lineNamed(session, "Cy"), true);
                }},
        };
        for (const auto& [step, play] : steps) {
            play();
            // The view reads the session once the step is whole.
            spinUntil([] { return false; }, 20ms);
            const std::optional<QByteArray> dumped = runChromium({QStringLiteral("--dump-dom"), link});
            QVERIFY2(dumped, qPrintable(step));
            const QByteArray& dom = *dumped;
            QCOMPARE(pageLines(dom), viewLines(view));
            QVERIFY2(!dom.contains("Ghost"), qPrintable(step));
        }
        // How it looks, on a phone and on a TV, light and dark.
        for (const auto& [name, size, dark] : std::vector<std::tuple<QString, QString, bool>>{
                 {QStringLiteral("phone-light"), QStringLiteral("360,740"), false},
                 {QStringLiteral("phone-dark"), QStringLiteral("360,740"), true},
                 {QStringLiteral("tv-light"), QStringLiteral("1280,720"), false},
                 {QStringLiteral("tv-dark"), QStringLiteral("1280,720"), true}}) {
            const QString file = shots + QLatin1Char('/') + name + QStringLiteral(".png");
            QFile::remove(file);
            QStringList arguments{QStringLiteral("--hide-scrollbars"), QStringLiteral("--window-size=") + size,
                QStringLiteral("--screenshot=") + file};
            if (dark)
                arguments << QStringLiteral("--force-dark-mode")
                          << QStringLiteral("--blink-settings=preferredColorScheme=0");
            QVERIFY(runChromium(arguments << link));
            QVERIFY2(QFile::exists(file), qPrintable(file));
        }
    }

    void aPageFollowsTheCombatLiveAndSaysWhenCutOff()
    {
        // The page stays open (Chromium's virtual time lets it run for a
        // few seconds before the page is read): once its stream is there,
        // the combat moves, then New Link cuts it off.
        Session session(std::make_unique<ScriptedRandom>());
        session.start(std::nullopt);
        session.addCharacter("Cy", 3, 12);
        session.addCharacter("Ash", 12, 8);
        PlayersView view(session);
        view.show();
        PlayersShare share(session);
        share.start(QHostAddress(QHostAddress::LocalHost));
        const QString link = share.link();
        QStringList seen;
        bool played = false;
        const auto play = [&] {
            if (played || share.devices() == 0)
                return;
            played = true;
            session.nextPhase();
            session.markActed(lineNamed(session, "Ash"));
            session.nextPhase();
            spinUntil([] { return false; }, 100ms);
            seen = viewLines(view);
            share.newLink();
        };
        const std::optional<QByteArray> dom
            = runChromium({QStringLiteral("--virtual-time-budget=8000"), QStringLiteral("--dump-dom"), link}, play);
        QVERIFY(dom);
        QVERIFY2(played, "the page's stream never came");
        QCOMPARE(seen.first(), QString("Turn 2 \u00B7 Phase 2"));
        QCOMPARE(pageLines(*dom), seen);
        // It says the connection is lost.
        QVERIFY2(dom->contains("<p id=\"status\" class=\"status\" role=\"alert\">"), dom->constData());
    }
};

QTEST_MAIN(SharePageTest)
#include "SharePageTest.moc"
