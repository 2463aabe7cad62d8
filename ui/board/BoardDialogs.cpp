// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// The board's commands that ask first: a note, the note to take off, copies,
// counters and damage.
#include "ui/board/TurnChartWindow.h"

#include "core/Combat.h"
#include "core/CombatAccount.h"
#include "core/Limits.h"
#include "core/RosterLine.h"
#include "core/TypedDamage.h"
#include "files/Text.h"
#include "session/DeedWords.h"
#include "session/Deeds.h"
#include "session/Session.h"
#include "ui/board/BoardTable.h"
#include "ui/board/TurnChartModel.h"
#include "ui/controls/NumberBox.h"
#include "ui/dialogs/CountersDialog.h"
#include "ui/dialogs/DamageDialog.h"
#include "ui/dialogs/Modal.h"
#include "ui/speech/Announce.h"
#include "ui/speech/BoardFocus.h"

#include <QApplication>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QListView>
#include <QSpinBox>
#include <QStringList>
#include <QTimer>
#include <algorithm>

namespace orvanel {

// Asks twice, first for the text and then for how long it lasts, and changes nothing until both
// are accepted: cancelling either dialog leaves the character as it was. With several rows
// selected onSelection may take the whole command; otherwise the note goes to the current row
// alone.
void TurnChartWindow::addNote()
{
    const int line = currentLine();
    if (line < 0)
        return;
    const QString name = session_.nameAt(line);
    QInputDialog text(this);
    text.setObjectName(QStringLiteral("noteText"));
    text.setWindowTitle(tr("Note"));
    text.setLabelText(tr("Note on %1:").arg(name));
    // Text of blanks only counts as no text and ends the command without a word, as Cancel does.
    if (runModal(text) != QDialog::Accepted || text.textValue().trimmed().isEmpty())
        return;
    QInputDialog phases(this);
    phases.setObjectName(QStringLiteral("notePhases"));
    phases.setWindowTitle(tr("Note"));
    phases.setInputMode(QInputDialog::IntInput);
    // Zero is a value of its own here, a note without an end, so the range has to start at 0 and
    // not at 1.
    phases.setIntRange(0, kMaxNotePhases);
    // Its number said as typed, not its selection going.
    QuietAmount::give(phases.findChild<QSpinBox*>());
    phases.setLabelText(tr("Phases it lasts (0: until taken off):"));
    if (runModal(phases) != QDialog::Accepted)
        return;
    // Trimmed before it is cut, so that blanks at the front do not use up the room a note has.
    const auto note = fromQString(text.textValue().trimmed().left(static_cast<qsizetype>(kMaxNoteBytes)));
    if (!note)
        throw NameError(tr("A note cannot hold that character"));
    // True means the selection has taken the command and nothing is left to do here. Going on
    // would give the current row the note a second time.
    if (onSelection(RowCommand::AddNote, {{}, *note, phases.intValue()}))
        return;
    if (!session_.addNote(line, *note, phases.intValue())) {
        // Refused: the character takes no part, or has all the notes one
        // may have.
        QApplication::beep();
        // The session says only that it refused. The reason is worked out afterwards: a character
        // who takes part can only have been full, and for one who does not refusal() finds the
        // words.
        announcer_->say(CombatAccount(session_.tracker()).takesPart(line)
                ? tr("%1 has all the notes one may have: remove one first.").arg(name)
                : refusal(line));
        return;
    }
    const QString added = text.textValue().trimmed();
    // Both texts go in with one call of arg, so a note typed with "%2" in it is said as typed and
    // not filled with the name.
    announcer_->say(phases.intValue() == 0
            ? tr("%1 on %2, until taken off.").arg(added, name)
            : tr("%1 on %2 for %n phases.", nullptr, phases.intValue()).arg(added, name));
}

// The choice comes back as text, not as a position, so the list holds one item for each note in
// the notes' own order, and the place of the chosen text among the items is the note's index.
void TurnChartWindow::removeNote()
{
    const int line = currentLine();
    if (line < 0)
        return;
    const QString name = session_.nameAt(line);
    const std::vector<Note>& notes = session_.tracker().combat().at(line).notes;
    // Past this check there is at least one note, which the lookup of the text after the dialog
    // relies on.
    if (notes.empty()) {
        QApplication::beep();
        announcer_->say(tr("%1 has no notes.").arg(name));
        return;
    }
    QStringList items;
    for (const Note& note : notes)
        items << noteSpoken(note);
    QInputDialog choice(this);
    choice.setObjectName(QStringLiteral("removeNoteChoice"));
    choice.setWindowTitle(tr("Remove Note"));
    choice.setLabelText(tr("Note to take off %1:").arg(name));
    choice.setComboBoxItems(items);
    choice.setComboBoxEditable(false);
    // A list, whose Up and Down say each note and the phases it has left.
    choice.setOption(QInputDialog::UseListViewForComboBoxItems);
    // The first note current, and said once the list has the focus: a list
    // taking the focus tells only itself.
    if (auto* list = choice.findChild<QListView*>(); list && list->model() && list->model()->rowCount() > 0) {
        list->setCurrentIndex(list->model()->index(0, 0));
        constexpr int kShownMilliseconds = 100;
        // The list is the timer's context: if the dialog is closed and the list destroyed within
        // the 100 milliseconds, the call is dropped and never meets a dead pointer.
        QTimer::singleShot(kShownMilliseconds, list, [list] { tellCurrentCell(list); });
    }
    if (runModal(choice) != QDialog::Accepted)
        return;
    // Two notes that are spoken alike give the first of them. Text that is not among the items
    // gives -1.
    const int index = static_cast<int>(items.indexOf(choice.textValue()));
    // Copied before the note is removed, as the sentence at the end still needs it. The max keeps
    // an index of -1 inside the vector until the checks below turn it away.
    const QString text = toQString(notes[static_cast<std::size_t>(std::max(0, index))].text);
    // On every row selected, the note of the same text.
    if (index >= 0 && onSelection(RowCommand::RemoveNote, {{}, notes[static_cast<std::size_t>(index)].text, 0}))
        return;
    if (index < 0 || !session_.removeNote(line, index))
        return;
    announcer_->say(tr("%1 taken off %2.").arg(text, name));
}

void TurnChartWindow::addCopies()
{
    const int line = currentLine();
    if (line < 0)
        return;
    const QString name = session_.nameAt(line);
    QInputDialog count(this);
    count.setObjectName(QStringLiteral("copiesCount"));
    count.setWindowTitle(tr("Add Copies"));
    count.setInputMode(QInputDialog::IntInput);
    count.setIntRange(1, kMaxCopies);
    count.setIntValue(1);
    count.setLabelText(tr("Copies of %1:").arg(name));
    if (runModal(count) != QDialog::Accepted)
        return;
    // The roster is sorted: the copies may come before the original, whose
    // row stays current.
    const std::string original = session_.tracker().lineAt(line);
    // From here on the line number may belong to another character, which is why the original's
    // text was copied first. What is said at the end is the number returned, not the number asked
    // for.
    const int added = session_.addCopies(line, count.intValue());
    // The first line with the same text is taken for the original. If none matches, the current
    // row stays where it is.
    for (int at = 0; at < session_.tracker().lineCount(); ++at)
        if (session_.tracker().lineAt(at) == original) {
            follow(at);
            break;
        }
    announcer_->say(tr("%n copies of %1 added.", nullptr, added).arg(name));
}

void TurnChartWindow::editCounters()
{
    const int line = currentLine();
    if (line < 0)
        return;
    const QString name = session_.nameAt(line);
    // A character without counters is offered the set last given.
    const std::vector<Counter>& own = session_.tracker().combat().at(line).counters;
    CountersDialog dialog(
        tr("Counters"), tr("Counters of %1:").arg(name), own.empty() ? session_.lastCounters() : own, this);
    if (runModal(dialog) != QDialog::Accepted)
        return;
    // A selection gets the whole set from the dialog in one command, and the single row's path
    // below is skipped.
    if (onSelection(RowCommand::Counters, {dialog.counters(), {}, 0}))
        return;
    if (!session_.setCounters(line, dialog.counters()))
        return;
    // Read back from the combat, not from the dialog, so that what is said is what the character
    // now carries.
    QStringList said;
    for (const Counter& counter : session_.tracker().combat().at(line).counters)
        said << tr("%1 %2").arg(toQString(counter.name), counterSpoken(counter));
    announcer_->say(said.isEmpty() ? tr("%1 has no counters.").arg(name)
                                   : tr("Counters of %1: %2.").arg(name, said.join(QStringLiteral(", "))));
}

// Works on the whole roster, so it needs no current row and does not look at the selection.
void TurnChartWindow::setCountersForAll()
{
    CountersDialog dialog(tr("Set Counters for All"),
        tr("Counters for every character (each keeps the value it has of a counter it carries):"),
        session_.lastCounters(), this);
    if (runModal(dialog) != QDialog::Accepted)
        return;
    if (session_.setCountersForAll(dialog.counters()))
        announcer_->say(tr("Counters set for %1 characters.").arg(session_.tracker().lineCount()));
}

// Gathers the counters carried by the chosen rows, asks for the amounts, then applies them either
// alike to every row or separately for each target.
void TurnChartWindow::damage()
{
    const std::vector<int> lines = chosenLines();
    if (lines.empty())
        return;
    const Tracker& tracker = session_.tracker();
    std::vector<std::string> names;
    QStringList who;
    for (const int line : lines) {
        // Each name is kept once, in the order it is first met: rows with A, B and then B, C offer
        // A, B, C.
        for (const Counter& counter : tracker.combat().at(line).counters)
            if (std::find(names.begin(), names.end(), counter.name) == names.end())
                names.push_back(counter.name);
        if (who.size() < 3)
            who << session_.nameAt(line);
    }
    // Five rows are told as three names "and 2 more"; up to three are all named.
    const QString whom = lines.size() > 3
        ? tr("%1 and %2 more").arg(who.join(QStringLiteral(", "))).arg(lines.size() - 3)
        : joinedNames(who);
    if (names.empty()) {
        QApplication::beep();
        announcer_->say(tr("%1 carries no counters.").arg(whom));
        return;
    }
    // Left empty for a single row. Otherwise filled in the order of lines, since the amounts for
    // each target are handed on beside that same vector.
    QStringList targets;
    if (lines.size() > 1)
        for (const int line : lines)
            targets << session_.nameAt(line);
    DamageDialog dialog(whom, names, this, targets);
    if (runModal(dialog) != QDialog::Accepted)
        return;
    if (dialog.perTarget()) {
        // An area attack, each target hit otherwise: still one step.
        const std::vector<CounterChange> changes = session_.damageEach(lines, dialog.amountsEach());
        if (!changes.empty())
            announcer_->say(damageSentence(session_, changes));
        return;
    }
    const std::vector<CounterAmount> amounts = dialog.amounts();
    if (amounts.empty())
        return;
    announcer_->say(damageSentence(session_, session_.damage(lines, amounts)));
}

void TurnChartWindow::damageTyped(int row, int column, const QString& text)
{
    const int line = model_->lineAt(row);
    // Counter columns follow the fixed ones: the column two past kFirstCounterColumn is counter 2,
    // the third name. A fixed column gives a negative number and is turned away below.
    const int counter = column - TurnChartModel::kFirstCounterColumn;
    if (line < 0 || counter < 0 || counter >= static_cast<int>(model_->counterNames().size()))
        return;
    // Read before any row is chosen, so text that is no amount changes nothing and is answered
    // with the forms that are.
    const auto typed = parseTypedDamage(text.toStdString());
    if (!typed) {
        QApplication::beep();
        announcer_->say(tr("Type an amount: 7 or -7 takes 7 off, +5 heals 5, =12 sets 12."));
        return;
    }
    // The rows selected when the cell is on one of them, else its own.
    std::vector<int> lines = chosenLines();
    // This also covers an empty choice, so there is always at least the typed row to work on.
    if (std::find(lines.begin(), lines.end(), line) == lines.end())
        lines = {line};
    const std::string& name = model_->counterNames()[static_cast<std::size_t>(counter)];
    // Taken off or healed, the amount is the same on every row; set, each
    // row's is its own.
    const std::vector<CounterChange> changes = typed->kind == TypedDamage::Kind::Set
        ? session_.damageEach(lines, typedAmounts(session_.tracker().combat(), lines, name, *typed))
        : session_.damage(lines, {{name, typed->amountAt(0)}});
    if (!changes.empty())
        announcer_->say(damageSentence(session_, changes));
}

} // namespace orvanel
