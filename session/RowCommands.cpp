// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "session/RowCommands.h"

#include "core/CombatAccount.h"
#include "core/CombatRules.h"
#include "core/Tracker.h"
#include "files/Text.h"
#include "session/Session.h"

#include <QStringList>
#include <algorithm>

namespace orvanel {

namespace {

// The entry's text for so many lines changed.
QString entryText(RowCommand command, int count)
{
    // onLines takes this wording for two lines or more; a single line gets its name through
    // entryTextOne. There is no default case, so a compiler can warn when a new command is left
    // out.
    switch (command) {
    case RowCommand::Acted:
        return Session::tr("Acted %1 characters").arg(count);
    case RowCommand::Hold:
        return Session::tr("Hold %1 characters").arg(count);
    case RowCommand::Abort:
        return Session::tr("Abort %1 characters").arg(count);
    case RowCommand::Stunned:
        return Session::tr("Stunned %1 characters").arg(count);
    case RowCommand::Out:
        return Session::tr("Out %1 characters").arg(count);
    case RowCommand::BackIn:
        return Session::tr("Back In %1 characters").arg(count);
    case RowCommand::Hide:
        return Session::tr("Hide %1 characters").arg(count);
    case RowCommand::Show:
        return Session::tr("Show %1 characters").arg(count);
    case RowCommand::Counters:
        return Session::tr("Counters %1 characters").arg(count);
    case RowCommand::AddNote:
        return Session::tr("Note %1 characters").arg(count);
    case RowCommand::RemoveNote:
        return Session::tr("Remove Note %1 characters").arg(count);
    }
    return {};
}

// The entry's text for one line changed, as the command alone names it.
QString entryTextOne(RowCommand command, const QString& name)
{
    // Hide and Show are worded more fully here than for many rows: "Hide from Players Dov" against
    // "Hide 3 characters".
    switch (command) {
    case RowCommand::Acted:
        return Session::tr("Acted %1").arg(name);
    case RowCommand::Hold:
        return Session::tr("Hold %1").arg(name);
    case RowCommand::Abort:
        return Session::tr("Abort %1").arg(name);
    case RowCommand::Stunned:
        return Session::tr("Stunned %1").arg(name);
    case RowCommand::Out:
        return Session::tr("Out %1").arg(name);
    case RowCommand::BackIn:
        return Session::tr("Back In %1").arg(name);
    case RowCommand::Hide:
        return Session::tr("Hide from Players %1").arg(name);
    case RowCommand::Show:
        return Session::tr("Show to Players %1").arg(name);
    case RowCommand::Counters:
        return Session::tr("Counters %1").arg(name);
    case RowCommand::AddNote:
        return Session::tr("Note %1").arg(name);
    case RowCommand::RemoveNote:
        return Session::tr("Remove Note %1").arg(name);
    }
    return {};
}

// Why the rule refused one character, or several ("%1": their names).
QString refusedText(RowCommand command, bool several)
{
    // The text keeps its %1 for rowsSentence to fill with the names. The flag several only chooses
    // the verb's form, by how many were refused and not by how many are named.
    switch (command) {
    case RowCommand::Acted:
        return several ? Session::tr("%1 have no action now") : Session::tr("%1 has no action now");
    case RowCommand::Hold:
        return several ? Session::tr("%1 are not due") : Session::tr("%1 is not due");
    case RowCommand::Abort:
        return several ? Session::tr("%1 have no action to give up") : Session::tr("%1 has no action to give up");
    case RowCommand::Stunned:
        // "cannot" fits one name and several alike, so one text serves both.
        return Session::tr("%1 cannot be stunned now");
    case RowCommand::Out:
        return several ? Session::tr("%1 are out already") : Session::tr("%1 is out already");
    case RowCommand::BackIn:
        return several ? Session::tr("%1 are not out") : Session::tr("%1 is not out");
    case RowCommand::Hide:
        return several ? Session::tr("%1 are hidden already") : Session::tr("%1 is hidden already");
    case RowCommand::Show:
        return several ? Session::tr("%1 are shown already") : Session::tr("%1 is shown already");
    case RowCommand::Counters:
        return several ? Session::tr("%1 carry these counters already")
                       : Session::tr("%1 carries these counters already");
    case RowCommand::AddNote:
        return several ? Session::tr("%1 have no room for another note")
                       : Session::tr("%1 has no room for another note");
    case RowCommand::RemoveNote:
        return several ? Session::tr("%1 have no such note") : Session::tr("%1 has no such note");
    }
    return {};
}

// What the others had done to them: "2 others hidden", "3 characters
// hidden" (others: beside some refused).
QString doneText(RowCommand command, int count, bool others)
{
    // The count goes through %n so that a translation can choose its plural form. The phrase then
    // fills %1 below: a count of 2 with others set gives "2 others", and for Hide "2 others
    // hidden".
    const QString who
        = others ? Session::tr("%n others", nullptr, count) : Session::tr("%n characters", nullptr, count);
    switch (command) {
    case RowCommand::Acted:
        return Session::tr("%1 acted").arg(who);
    case RowCommand::Hold:
        return Session::tr("%1 holding").arg(who);
    case RowCommand::Abort:
        return Session::tr("%1 aborting").arg(who);
    case RowCommand::Stunned:
        return Session::tr("%1 stunned").arg(who);
    case RowCommand::Out:
        return Session::tr("%1 out").arg(who);
    case RowCommand::BackIn:
        return Session::tr("%1 back in").arg(who);
    case RowCommand::Hide:
        return Session::tr("%1 hidden").arg(who);
    case RowCommand::Show:
        return Session::tr("%1 shown").arg(who);
    case RowCommand::Counters:
        return Session::tr("%1 given the counters").arg(who);
    case RowCommand::AddNote:
        return Session::tr("%1 noted").arg(who);
    case RowCommand::RemoveNote:
        return Session::tr("%1 cleared of the note").arg(who);
    }
    return {};
}

} // namespace

// The two lists run side by side: other_[i] is the state that lines_[i] is to be given at the next
// exchange, so they must be of one length.
RowsEntry::RowsEntry(HistoryTarget& target, QString text, std::vector<int> lines, std::vector<Combatant> other)
    : SessionEntry(target, std::move(text))
    , lines_(std::move(lines))
    , other_(std::move(other))
{ }

// For Hide and Show no states are kept; the lines alone are enough, as exchange turns their mark
// over.
RowsEntry::RowsEntry(HistoryTarget& target, QString text, std::vector<int> lines)
    : SessionEntry(target, std::move(text))
    , lines_(std::move(lines))
    , hiddenOnly_(true)
{ }

// The same call serves undo and redo, since each run leaves behind what the next one needs to
// reverse it.
void RowsEntry::exchange()
{
    Tracker& changed = tracker();
    if (hiddenOnly_) {
        for (const int line : lines_)
            changed.setHidden(line, !changed.combat().at(line).hidden);
        // A single line is named to the listeners; -1 stands for several, as in onLines.
        tellCombat(lines_.size() == 1 ? lines_.front() : -1);
        return;
    }
    // The kept state goes in and the one it displaces takes its slot, so after an undo other_
    // holds the states a redo puts back.
    for (std::size_t i = 0; i < lines_.size(); ++i)
        other_[i] = changed.exchangeCombatant(lines_[i], std::move(other_[i]));
    tellCombat(lines_.size() == 1 ? lines_.front() : -1);
}

namespace {

// The log's word for a command on one row, given the row before it.
LogRule logRuleOf(RowCommand command, const Combatant& was)
{
    // The row must be looked at before the command is applied: Abort and Stunned take back a
    // pending deed of their kind, and only the earlier state tells whether this one gives it or
    // takes it back.
    switch (command) {
    case RowCommand::Acted:
        return LogRule::Acted;
    case RowCommand::Hold:
        return LogRule::Holds;
    case RowCommand::Abort:
        return takesBackPending(was, Deed::Aborted) ? LogRule::AbortTakenBack : LogRule::Aborts;
    case RowCommand::Stunned:
        return takesBackPending(was, Deed::Recovers) ? LogRule::StunTakenBack : LogRule::Stunned;
    case RowCommand::Out:
        return LogRule::Out;
    case RowCommand::BackIn:
        return LogRule::BackIn;
    case RowCommand::Hide:
        return LogRule::Hidden;
    case RowCommand::Show:
        return LogRule::Shown;
    case RowCommand::Counters:
        return LogRule::Counters;
    case RowCommand::AddNote:
        return LogRule::NoteAdded;
    case RowCommand::RemoveNote:
        return LogRule::NoteRemoved;
    }
    return LogRule::Acted;
}

// The command's rule on one row, as the command on it alone applies it.
bool applyOne(Tracker& t, RowCommand command, const RowDetail& detail, int line)
{
    // This is a reference into the live combat, not a copy. The note cases read it before they
    // change the row.
    const Combatant& now = t.combat().at(line);
    switch (command) {
    case RowCommand::Acted:
        return t.markActed(line);
    case RowCommand::Hold:
        return t.hold(line);
    case RowCommand::Abort:
        // Abort and Stunned share one rule and differ in the deed they pass, Aborted or Recovers.
        return givePending(t, line, Deed::Aborted);
    case RowCommand::Stunned:
        return givePending(t, line, Deed::Recovers);
    case RowCommand::Out:
        return t.setOut(line, true);
    case RowCommand::BackIn:
        return t.setOut(line, false);
    case RowCommand::Hide:
        return t.setHidden(line, true);
    case RowCommand::Show:
        return t.setHidden(line, false);
    case RowCommand::Counters:
        return t.setCounters(line, detail.counters);
    case RowCommand::AddNote:
        // As many, as long and as lasting as a journal takes back.
        if (!takesNote(now, detail.note, detail.phases))
            return false;
        // The stored text is cut to kMaxNoteBytes, counted in bytes and not in characters; a
        // shorter one goes in whole.
        t.addNote(line, {detail.note.substr(0, kMaxNoteBytes), detail.phases});
        return true;
    case RowCommand::RemoveNote: {
        // The text must match exactly, and only the first such note goes; another with the same
        // text stays. The position is worked out before removeNote changes the list, and a row
        // without the note counts as refused.
        const auto at = std::find_if(
            now.notes.begin(), now.notes.end(), [&](const Note& note) { return note.text == detail.note; });
        return at != now.notes.end() && t.removeNote(line, static_cast<int>(at - now.notes.begin()));
    }
    }
    return false;
}

} // namespace

// Gives one command to many rows as a single step of the history. The details are checked first,
// then each row is tried on its own, and the rows that took the command share one entry. A refused
// row does not stop the others.
RowsDone Session::onLines(RowCommand command, const std::vector<int>& lines, const RowDetail& detail)
{
    // Both checks on the details stand before the loop, so no row has been changed when they run.
    // The counters are remembered as the last used even if every row then refuses them.
    if (command == RowCommand::Counters) {
        checkCounters(detail.counters);
        lastCounters_ = detail.counters;
    }
    if (command == RowCommand::AddNote)
        checkRosterName(detail.note, NameUse::Note);
    RowsDone outcome;
    // Hide and Show change one mark: nothing of the state need be kept.
    const bool hiddenOnly = command == RowCommand::Hide || command == RowCommand::Show;
    std::vector<Combatant> before;
    // The log's word for each row done, as the command on it alone has it.
    std::vector<LogRule> rules;
    std::vector<bool> named(static_cast<std::size_t>(tracker_->lineCount()), false);
    const CombatAccount account(*tracker_);
    for (const int line : lines) {
        // Each line once; one that does not read has no part in the combat.
        if (line < 0 || line >= tracker_->lineCount() || named[static_cast<std::size_t>(line)])
            continue;
        // Set before the tests below, so a refused line given twice is also reported once.
        named[static_cast<std::size_t>(line)] = true;
        if (!account.takesPart(line)) {
            outcome.refused.push_back(line);
            continue;
        }
        const Combatant& now = tracker_->combat().at(line);
        // The log's word is settled while the row is still as it was, for applyOne may clear the
        // pending deed it depends on.
        const LogRule rule
            = hiddenOnly ? (command == RowCommand::Hide ? LogRule::Hidden : LogRule::Shown) : logRuleOf(command, now);
        // A true copy is needed, as now refers to the live row and would show the new state after
        // applyOne. It is kept below only if the row takes the command.
        Combatant state = hiddenOnly ? Combatant() : now;
        if (!applyOne(*tracker_, command, detail, line)) {
            outcome.refused.push_back(line);
            continue;
        }
        outcome.done.push_back(line);
        // outcome.done, rules and, except for Hide and Show, before grow together, so one index
        // means the same row in all of them. A refused row enters none of the three.
        rules.push_back(rule);
        if (!hiddenOnly)
            before.push_back(std::move(state));
    }
    // When no row changed there is no entry to undo, and combatChanged is not emitted.
    if (outcome.done.empty()) {
        keep(nullptr);
        return outcome;
    }
    std::vector<RuleDone> ruled;
    ruled.reserve(rules.size());
    // Each item points into before, which must not grow or be moved until the log entries are
    // made. For Hide and Show before is empty, hence the null.
    for (std::size_t i = 0; i < rules.size(); ++i)
        ruled.push_back({rules[i], outcome.done[i], hiddenOnly ? nullptr : &before[i]});
    // The log entries have to be made here, ahead of the move of before into the history entry,
    // which would leave the pointers in ruled without their states.
    std::vector<LogEntry> told = strokeEntries(*tracker_, ruled);
    const QString text = outcome.done.size() == 1 ? entryTextOne(command, nameAt(outcome.done.front()))
                                                  : entryText(command, static_cast<int>(outcome.done.size()));
    const int changed = outcome.done.size() == 1 ? outcome.done.front() : -1;
    // Only the chosen branch runs, so before is moved only where its states are wanted.
    // outcome.done is copied into the entry, because it is also returned to the caller.
    keep(hiddenOnly ? std::make_unique<RowsEntry>(target(), text, outcome.done)
                    : std::make_unique<RowsEntry>(target(), text, outcome.done, std::move(before)),
        std::move(told));
    emit combatChanged(changed);
    return outcome;
}

// Words the outcome as one sentence, with the refused rows first and by name and the changed ones
// only counted. With none refused it is short, as in "3 characters hidden."
QString rowsSentence(const Session& session, RowCommand command, const RowsDone& outcome)
{
    const auto done = static_cast<int>(outcome.done.size());
    if (outcome.refused.empty())
        return doneText(command, done, false) + u'.';
    // At most three of the refused are named, the first ones in the order they were given, to keep
    // the sentence short.
    QStringList names;
    for (std::size_t i = 0; i < outcome.refused.size() && i < 3; ++i)
        names << session.nameAt(outcome.refused[i]);
    // Two names read "A and B" and three "A, B and C". Five refused read "A, B, C and 2 more", as
    // the rest is counted from all the refused and not from the names.
    QString who;
    if (outcome.refused.size() > 3)
        who = Session::tr("%1 and %2 more").arg(names.join(QStringLiteral(", "))).arg(outcome.refused.size() - 3);
    else if (names.size() == 1)
        who = names.front();
    else
        who = Session::tr("%1 and %2").arg(names.mid(0, names.size() - 1).join(QStringLiteral(", ")), names.back());
    QString sentence = refusedText(command, outcome.refused.size() > 1).arg(who);
    // The count is worded as "others" here because the refused come before it: "Dov is hidden
    // already; 2 others hidden." When nothing was done, this part is left out.
    if (done > 0)
        sentence += QStringLiteral("; ") + doneText(command, done, true);
    return sentence + u'.';
}

} // namespace orvanel
