// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/Random.h"
#include "files/CommandLine.h"
#include "files/JournalShelf.h"
#include "files/RosterFile.h"
#include "session/CombatFile.h"
#include "session/Journal.h"
#include "session/Recovery.h"
#include "session/Session.h"
#include "session/SessionStore.h"
#include "tests/support/ScriptedRandom.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvanel::testing {

// A start of the program as far as the session goes, without a window: the
// command line's roster loaded, or its combat file opened, as the main
// window does; with a journal folder, what programs gone before left
// settled by the answer given for the question a start would ask, then the
// session journaled there. What the windows would show in the error box is
// kept in errors instead.
class SessionStart {
public:
    enum class Answer { Take, Discard, DiscardAll, Later };

    explicit SessionStart(const std::vector<std::string>& arguments, std::unique_ptr<RandomSource> random = nullptr,
        const std::optional<FileName>& journalFolder = std::nullopt, Answer answer = Answer::Later)
        : session(random ? std::move(random) : std::make_unique<ScriptedRandom>())
    {
        const std::optional<FileName> roster = rosterArgument(arguments);
        if (roster)
            removeStaleTemporaries(*roster);
        if (roster && isCombatFileName(*roster)) {
            keepFailure([&] { session.start(std::nullopt).raiseFailure(); });
            keepFailure([&] { openCombatFile(session, *roster); });
        } else {
            const LoadOutcome outcome = session.start(roster);
            keepFailure([&] { outcome.raiseFailure(); });
        }
        if (!journalFolder)
            return;
        shelf_ = std::make_unique<JournalShelf>(*journalFolder);
        if (!roster)
            settle(answer);
        journal_ = std::make_unique<SessionJournal>(session, *shelf_, SessionJournal::Threading::Own);
        QObject::connect(
            journal_.get(), &SessionJournal::failed, [this](const QString& message) { errors << message; });
    }

    Session session;
    // Null without a journal folder.
    SessionJournal* journal() const { return journal_.get(); }
    // The failures the windows would have shown, in order.
    QStringList errors;
    // Whether a journal was offered, and whether its session ended by Exit
    // (Resume) rather than stopping (Restore).
    bool offered = false;
    bool offeredClean = false;

private:
    template <class Step> void keepFailure(Step&& step)
    {
        try {
            step();
        } catch (...) {
            errors << failureMessage(std::current_exception());
        }
    }

    void settle(Answer answer)
    {
        JournalRecovery recovery(*shelf_);
        for (const JournalRecovery::SetAside& aside : recovery.setAside())
            errors << aside.why;
        const JournalRecord* offer = recovery.offer();
        if (!offer)
            return;
        offered = true;
        offeredClean = offer->clean;
        switch (answer) {
        case Answer::Take:
            recovery.take(session);
            break;
        case Answer::Discard:
            recovery.discard();
            break;
        case Answer::DiscardAll:
            recovery.discardAll();
            break;
        case Answer::Later:
            recovery.later();
            break;
        }
    }

    std::unique_ptr<JournalShelf> shelf_;
    std::unique_ptr<SessionJournal> journal_;
};

} // namespace orvanel::testing
