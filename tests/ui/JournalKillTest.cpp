// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// The program killed: a scripted session (adds, deletes, edits, marks,
// holds, notes, phase steps, undos, Loads and Saves) run by the program's
// own windows and session with its journal, killed with SIGKILL right after
// a change or at a random moment; after each kill, what the journal gives
// back must be a state the program showed, and no older than half a second
// before the kill; a restart then asks about it whenever it holds something
// to lose, and Restore gives that very state. Some kills are aimed at the
// middle of a checkpoint of the journal or of a combat file's save, and
// counted where they landed. Run as "child FOLDER SEED FILE-A FILE-B AIM",
// this binary is the program being killed: it tells each state it shows on
// its output.
#include "core/Random.h"
#include "files/Database.h"
#include "session/CombatFile.h"
#include "session/Journal.h"
#include "session/Session.h"
#include "tests/support/ModalScript.h"
#include "ui/main/Program.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <mutex>
#include <poll.h>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

using namespace orvanel;
using namespace orvanel::testing;
using Clock = std::chrono::steady_clock;

namespace {

// --- The program being killed ---

void tell(const std::string& line)
{
    const std::string text = line + "\n";
    (void)!::write(1, text.data(), text.size());
}

// Where a kill is aimed: at a moment of the script, or in the middle of a
// checkpoint of the journal (its writer's first write to the database
// itself after its log), or of a combat file's save (its first write).
enum class Aim { Anywhere, Checkpoint, Save };
constexpr const char* kAims[] = {"anywhere", "checkpoint", "save"};
// Told by the program when it is there, and when it goes on; between the
// two it waits, so that the kill lands there.
constexpr const char* kInside = "@inside";
constexpr const char* kLeft = "@left";

Aim childAim = Aim::Anywhere;
std::thread::id windowThread;
std::atomic<bool> saving{false};
thread_local bool lastToLog = false;

void pauseInside(bool log)
{
    const bool onWindow = std::this_thread::get_id() == windowThread;
    bool inside = false;
    if (childAim == Aim::Checkpoint && !onWindow) {
        inside = !log && lastToLog;
        lastToLog = log;
    } else if (childAim == Aim::Save && onWindow && !log) {
        inside = saving.exchange(false);
    }
    if (!inside)
        return;
    tell(kInside);
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    tell(kLeft);
}

// One change, as the windows make it through the session; one that does
// not apply (nobody due, nothing to delete) changes nothing.
void change(Program& p, std::mt19937& gen, const std::vector<std::string>& files, const std::string& folder)
{
    Session& s = p.session;
    const int lines = s.tracker().lineCount();
    const auto below = [&](int n) { return n <= 0 ? 0 : static_cast<int>(gen() % static_cast<unsigned>(n)); };
    const int pick = below(100);
    try {
        if (pick < 28 || lines == 0) {
            static int made = 0;
            s.addCharacter("C\xE9" + std::to_string(made++), 1 + below(12), 1 + below(255));
        } else if (pick < 35) {
            s.deleteCharacter(below(lines));
        } else if (pick < 42) {
            s.editCharacter(below(lines), "Ed\xF0" + std::to_string(below(1000)), 1 + below(12), 1 + below(255));
        } else if (pick < 57) {
            if (s.firstDue() >= 0)
                s.markActed(s.firstDue());
        } else if (pick < 62) {
            if (s.firstDue() >= 0)
                s.hold(s.firstDue());
        } else if (pick < 65) {
            s.stun(below(lines));
        } else if (pick < 68) {
            s.addNote(below(lines), "Ent\xE2ngled", below(4));
        } else if (pick < 71) {
            // Counters, and damage that takes some out and heals others.
            if (pick == 68)
                s.setCountersForAll({{"ST\xDCN", 20, 30, 5, true}, {"END", 40, 40, 4, false}});
            else
                s.damage({below(lines), below(lines)}, {{"ST\xDCN", below(40) - 10}, {"END", below(9)}});
        } else if (pick < 73) {
            // What the players see, a choice of the game master's.
            if (pick == 71)
                s.setCountersShown(below(lines), static_cast<CountersShown>(below(3)));
            else
                s.setNotesShown(below(lines), below(2) == 0);
        } else if (pick < 80) {
            s.nextPhase();
        } else if (pick < 81) {
            s.resetPhase();
        } else if (pick < 88) {
            s.undo();
        } else if (pick < 92) {
            s.redo();
        } else if (pick < 94) {
            (void)s.load(files[static_cast<std::size_t>(below(2))]);
        } else if (pick < 96) {
            // A combat file saved over and over: killed in the middle of it,
            // the one on the disk is the old or the new, never a torn one.
            saving = true;
            (void)saveCombatFile(s, folder + "/fight.orvc");
            saving = false;
        } else {
            (void)s.save(folder + "/saved.orv");
        }
    } catch (...) {
        // Refused as the window would refuse it; the session is unchanged.
    }
}

int runChild(char** argv)
{
    int argc = 1;
    QApplication app(argc, argv);
    const std::string folder = argv[2];
    const auto seed = static_cast<std::uint32_t>(std::stoul(argv[3]));
    const std::vector<std::string> files = {argv[4], argv[5]};
    for (std::size_t k = 0; k < std::size(kAims); ++k)
        if (std::string(argv[6]) == kAims[k])
            childAim = static_cast<Aim>(k);
    windowThread = std::this_thread::get_id();
    if (childAim != Aim::Anywhere)
        watchDatabaseWrites(&pauseInside);
    Program p({"orvanel"}, std::make_unique<SeededRandom>(seed), folder + "/journal");
    p.mainWindow.show();
    std::mt19937 gen(seed);
    tell(sessionDigest(p.session));
    QTimer step;
    step.setSingleShot(true);
    QObject::connect(&step, &QTimer::timeout, [&] {
        change(p, gen, files, folder);
        // What the windows show once they have followed the change.
        QCoreApplication::sendPostedEvents();
        tell(sessionDigest(p.session));
        step.start(static_cast<int>(gen() % 30));
    });
    step.start(0);
    return QApplication::exec();
}

// --- The killer ---

struct Seen {
    std::string digest;
    Clock::time_point at;
};

struct Kill {
    std::string folder;
    std::vector<Seen> seen;
    Clock::time_point at;
    Aim aim = Aim::Anywhere;
    // Killed while the program waited inside what it was aimed at.
    bool landed = false;
};

Kill runAndKill(const std::string& self, const std::string& folder, std::uint32_t seed, const std::string& a,
    const std::string& b, bool afterChange, Aim aim)
{
    int out[2];
    if (::pipe(out) != 0)
        qFatal("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string seedText = std::to_string(seed);
    std::vector<char*> args = {const_cast<char*>(self.c_str()), const_cast<char*>("child"),
        const_cast<char*>(folder.c_str()), const_cast<char*>(seedText.c_str()), const_cast<char*>(a.c_str()),
        const_cast<char*>(b.c_str()), const_cast<char*>(kAims[static_cast<std::size_t>(aim)]), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), &actions, nullptr, args.data(), environ) != 0)
        qFatal("cannot start the program");
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);

    std::mt19937 gen(seed * 7919u);
    // Right after one of the first changes, or at a moment between them.
    const std::size_t afterLines = 2 + gen() % 60;
    // An aimed kill waits for its moment a while, then is made anyway.
    const auto wait
        = aim != Aim::Anywhere ? std::chrono::milliseconds(10000) : std::chrono::milliseconds(100 + gen() % 1400);
    afterChange = afterChange && aim == Aim::Anywhere;
    Kill kill{folder, {}, {}, aim, false};
    bool inside = false;
    std::string pending;
    std::optional<Clock::time_point> first;
    for (;;) {
        const auto now = Clock::now();
        if (inside)
            break;
        if (!afterChange && first && now >= *first + wait)
            break;
        if (afterChange && kill.seen.size() >= afterLines)
            break;
        pollfd wake{out[0], POLLIN, 0};
        const int timeout = first
            ? static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(*first + wait - now).count())
            : 10000;
        if (::poll(&wake, 1, afterChange ? 10000 : std::max(timeout, 0)) <= 0)
            continue;
        char buffer[4096];
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        const auto at = Clock::now();
        pending.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            const std::string line = pending.substr(0, end);
            if (line == kInside) {
                inside = true;
                break;
            }
            if (line == kLeft)
                continue;
            kill.seen.push_back({line, at});
            if (!first)
                first = at;
            if (afterChange && kill.seen.size() >= afterLines)
                break;
        }
    }
    ::kill(pid, SIGKILL);
    kill.at = Clock::now();
    ::waitpid(pid, nullptr, 0);
    // Whatever it told before it died was shown by then at the latest.
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        pending.append(buffer, static_cast<std::size_t>(n));
    // Landed inside when the program never told it went on.
    kill.landed = inside;
    if (inside && pending.find('\n') != std::string::npos)
        pending.erase(0, pending.find('\n') + 1);
    for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
        const std::string line = pending.substr(0, end);
        if (line == kLeft)
            kill.landed = false;
        else if (line != kInside)
            kill.seen.push_back({line, kill.at});
    }
    ::close(out[0]);
    return kill;
}

// What the journal left in the folder gives back.
struct Left {
    bool journal = false; // one was left, and reads
    // A start asks about it: it holds something to lose, a roster not
    // saved or a combat under way.
    bool asks = false;
    std::string digest; // the state it recorded, or an empty start's
    // What a start restores of it: saved only while its file still holds
    // the roster (a later Save may have written it since).
    std::string restart;
};

std::string emptyStart()
{
    Session session(std::make_unique<SeededRandom>(1));
    session.start(std::nullopt);
    return sessionDigest(session);
}

Left restored(const std::string& folder)
{
    JournalShelf shelf(folder + "/journal");
    auto left = shelf.leftBehind();
    if (left.empty() || nothingStored(left.front().journal)) {
        for (auto& l : left)
            shelf.release(l);
        return {false, false, emptyStart(), emptyStart()};
    }
    QString why;
    auto record = readStore(left.front().journal, &why);
    for (auto& l : left)
        shelf.release(l);
    if (!record)
        return {false, false, "damaged: " + why.toStdString(), "damaged"};
    const auto state = [](JournalRecord taken, bool saved) {
        Session session(std::make_unique<SeededRandom>(1));
        session.start(std::nullopt);
        session.restore(std::move(taken), saved);
        return sessionDigest(session);
    };
    const bool asks = !record->saved || record->turn.combat.inProgress();
    const bool still = stillSaved(*record);
    return {true, asks, state(*record, record->saved), state(*record, still)};
}

// Whether a change the program showed was at least half a second old at the
// kill: its journal was written by then.
bool changedLongBefore(const Kill& kill)
{
    const auto before = kill.at - std::chrono::milliseconds(500);
    return std::any_of(kill.seen.begin() + 1, kill.seen.end(),
        [&](const Seen& s) { return s.at <= before && s.digest != kill.seen.front().digest; });
}

} // namespace

class JournalKillTest : public QObject {
    Q_OBJECT

private slots:
    void everyKillGivesBackAStateShownAtMostHalfASecondBefore()
    {
        const int kills
            = qEnvironmentVariableIsSet("ORVANEL_KILLS") ? qEnvironmentVariableIntValue("ORVANEL_KILLS") : 200;
        // Besides them, kills aimed at checkpoints and at saves, by turns.
        const int aimed = qEnvironmentVariableIsSet("ORVANEL_AIMED_KILLS")
            ? qEnvironmentVariableIntValue("ORVANEL_AIMED_KILLS")
            : 24;
        const int all = kills + aimed;
        QTemporaryDir dir;
        // Kept when a check fails, so that the journal it refused can be
        // read; removed once every check has passed.
        dir.setAutoRemove(false);
        struct Keep {
            QTemporaryDir& dir;
            bool passed = false;
            ~Keep()
            {
                if (passed)
                    dir.remove();
                else
                    qWarning("the kills' folders are kept in %s", qPrintable(dir.path()));
            }
        } keep{dir};
        const auto write = [&](const char* name, const char* bytes) {
            QFile file(dir.filePath(QString::fromLatin1(name)));
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) < 0)
                qFatal("cannot write %s", name);
            return QFile::encodeName(file.fileName()).toStdString();
        };
        const std::string a = write("a.orv", "12 14 Bea\r\n2 20 Dov\r\n5 10 \xC9lise\r\n");
        // A line holding an LF and one holding a tab, as a file may give
        // them: every later stage keeps them.
        const std::string b = write("b \xFF.orv", "7 10 Cy\r\n3 200 Gor\x01\r\n4 40 L\nf\tx\r\n");
        const std::string self = QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();

        std::vector<Kill> done(static_cast<std::size_t>(all));
        std::mutex lock;
        int next = 0;
        const unsigned workers = std::max(2u, std::min(8u, std::thread::hardware_concurrency() / 2));
        std::vector<std::thread> threads;
        for (unsigned w = 0; w < workers; ++w)
            threads.emplace_back([&] {
                for (;;) {
                    int i = 0;
                    {
                        const std::lock_guard guard(lock);
                        if (next == all)
                            return;
                        i = next++;
                    }
                    const std::string folder = dir.filePath(QString("k%1").arg(i)).toStdString();
                    QDir().mkpath(QString::fromStdString(folder));
                    const Aim aim = i < kills ? Aim::Anywhere : (i - kills) % 2 == 0 ? Aim::Checkpoint : Aim::Save;
                    done[static_cast<std::size_t>(i)]
                        = runAndKill(self, folder, static_cast<std::uint32_t>(1000 + i), a, b, i % 2 == 0, aim);
                }
            });
        for (auto& thread : threads)
            thread.join();

        int exact = 0;
        int older = 0;
        int old = 0;
        double worst = 0;
        int combats = 0;
        int landed[std::size(kAims)] = {};
        for (const Kill& kill : done) {
            landed[static_cast<std::size_t>(kill.aim)] += kill.landed ? 1 : 0;
            QVERIFY2(!kill.seen.empty(), "the program showed nothing");
            // A combat file saved before the kill is whole, or not there.
            if (const std::string fight = kill.folder + "/fight.orvc"; QFile::exists(QString::fromStdString(fight))) {
                QString why;
                QVERIFY2(readStore(fight, &why), qPrintable(QString::fromStdString(fight) + ": " + why));
                ++combats;
            }
            const Left left = restored(kill.folder);
            const std::string& restored = left.digest;
            if (changedLongBefore(kill)) {
                ++old;
                QVERIFY2(left.journal,
                    qPrintable(QString("%1: no journal of a change half a second old (%2)")
                                   .arg(QString::fromStdString(kill.folder), QString::fromStdString(restored))));
            }
            // The last time it was shown: a state seen twice counts at its
            // later showing.
            auto found = std::find_if(
                kill.seen.rbegin(), kill.seen.rend(), [&](const Seen& s) { return s.digest == restored; });
            QVERIFY2(found != kill.seen.rend(),
                qPrintable(QString("%1: restored %2, never shown")
                               .arg(QString::fromStdString(kill.folder), QString::fromStdString(restored))));
            const auto index = static_cast<std::size_t>(kill.seen.rend() - found) - 1;
            if (index + 1 == kill.seen.size()) {
                ++exact;
                continue;
            }
            ++older;
            // Lost: what was shown from the next state on.
            const double age = std::chrono::duration<double>(kill.at - kill.seen[index + 1].at).count();
            worst = std::max(worst, age);
            QVERIFY2(age <= 0.5,
                qPrintable(QString("%1: lost %2 s of changes").arg(QString::fromStdString(kill.folder)).arg(age)));
        }
        const int inCheckpoint = landed[static_cast<std::size_t>(Aim::Checkpoint)];
        const int inSave = landed[static_cast<std::size_t>(Aim::Save)];
        qInfo("kills tried %d (%d with a change half a second old; %d aimed, of which %d landed in a checkpoint and "
              "%d in a combat file's save), restored exactly %d, restored an earlier state %d, lost 0, worst age "
              "%.0f ms; combat files left whole %d",
            all, old, aimed, inCheckpoint, inSave, exact, older, worst * 1e3, combats);
        // Else the checks of old changes check nothing (a short run may
        // have none).
        if (kills >= 20)
            QVERIFY(old > kills / 4);
        // Else no kill was seen to land where it was aimed.
        if (aimed >= 8) {
            QVERIFY2(inCheckpoint >= 3, qPrintable(QString("%1 kills landed in a checkpoint").arg(inCheckpoint)));
            QVERIFY2(inSave >= 3, qPrintable(QString("%1 kills landed in a save").arg(inSave)));
        }

        // A real restart of each: a journal with something to lose is asked
        // about, and Restore gives the very state, one the program showed;
        // with nothing to lose the start is an empty one.
        const std::string empty = emptyStart();
        int asked = 0;
        for (const Kill& kill : done) {
            const Left left = restored(kill.folder);
            ModalScript modals;
            modals.answers = {QMessageBox::Yes};
            Program p({"orvanel"}, std::make_unique<SeededRandom>(1), kill.folder + "/journal");
            const std::string digest = sessionDigest(p.session);
            const QString where = QString::fromStdString(kill.folder);
            QVERIFY2(modals.questions.size() == (left.asks ? 1 : 0), qPrintable(where + ": asked otherwise"));
            if (!left.asks) {
                QVERIFY2(digest == empty, qPrintable(where + ": not asked, yet not an empty start"));
                continue;
            }
            ++asked;
            QVERIFY2(
                modals.questions.front().startsWith("Restore "), qPrintable(where + ": " + modals.questions.front()));
            QVERIFY2(digest == left.restart, qPrintable(where + ": restored another state than its journal's"));
            // One the program showed (checked above), bar a saved mark its
            // file no longer bears out.
            QVERIFY2(
                digest == left.digest || !p.session.isSaved(), qPrintable(where + ": restored a state never shown"));
        }
        if (kills >= 20)
            QVERIFY(asked >= old / 2);
        keep.passed = true;
    }
};

int main(int argc, char** argv)
{
    if (argc == 7 && std::string(argv[1]) == "child")
        return runChild(argv);
    QApplication app(argc, argv);
    JournalKillTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "JournalKillTest.moc"
