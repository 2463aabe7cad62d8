// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

namespace orvanel {

class Session;
class Tracker;

// What the turn is now, in a sentence a screen reader speaks: "Phase 1: 2
// act, Quick first." or "Previous phase order, phase 12: nobody acts."
QString turnStatus(const Session& session);

// Why the current phase has no order, naming the line that stops it:
// "Line 5, "5 1x Lost Scroll", does not read: '1x' is not a valid integer
// value."; empty when it has one.
QString blockedOrderText(const Tracker& tracker);

// Why nobody is due now, for a command that finds nobody to act: "All have
// acted in phase 3.", "Nobody is due in phase 3." (one holds, or is out),
// "Nobody acts in phase 3.", or the line that stops the phase's order.
QString noneDueSentence(const Tracker& tracker);

// The phase caption: "12", or "Previous: 11" while the list shows the
// order before.
QString phaseCaptionText(const Tracker& tracker);

// The accessible name of the phase caption: what it shows, with its meaning.
QString phaseCaptionName(const Tracker& tracker);

// Sets a control's accessible name and tells assistive technology it changed.
void tellAccessibleName(QWidget* control, const QString& name);

// The text becomes the description of whichever of these controls has the
// focus, which a screen reader reads with it. Only that one: a change told by
// every control at once floods the screen reader with events.
void describeFocused(const QList<QWidget*>& controls, const QString& text);

// What was done, and who is next: "Dov acted; Bea is next.", or "Dov acted;
// all have acted in phase 4."
QString nextDueSentence(const Session& session, const QString& done);

// What a step on the history says: "Undid Acted Bea.", or for a step of
// the turn with the phase it leaves and what ran out there: "Undid Next
// Phase. Turn 2, phase 1: Bea; Ash holds."
QString historySentence(const Session& session, bool undone, const QString& text, bool turn, const QStringList& ranOut);

// Who is up, from any window: "Turn 3, phase 2: Bea is due — STUN 30 of
// 30, BODY 12 of 12, END 40 of 40; then Cy; Eve holds." The one due first
// with its counters, then the others due in order, then the holders.
QString whosUpSentence(const Session& session);

// One character as it stands in the current phase: "Bea, phase 2: acts;
// STUN 30 of 30, END 40 of 40; Entangled, 2 phases left."
QString characterSentence(const Session& session, int line);

// What the players' view shows, said: "Players see: Turn 3, phase 1. Bea,
// next. Holding: Cy."
QString playersSeeSentence(const Session& session);

// The counters of these lines as they are now, each line a sentence after
// a space: " Eve: STUN 30 of 30, END 40 of 40."; empty for none.
QString valuesSentence(const Session& session, const QList<int>& lines);

// "Entangled on Ash has run out."
QString ranOutSentence(const Session& session, int line, const QString& note);

// Whether a window of the program speaks for it now: the active one, or
// the main window while none of ours is active.
bool speaksNow(const QWidget* window, bool main);

// Speaks a sentence to a screen reader without moving the focus: a
// notification, a control of no size that nobody sees, shown anew with each
// sentence as its name. Screen readers present a notification as it shows.
class Announcer : public QWidget {
    Q_OBJECT

public:
    explicit Announcer(QWidget* window);
    void say(const QString& sentence);
    // The announcer of the window that has the user, else the fallback
    // window's: a sentence is said once, where the user is.
    static Announcer* active(QWidget* fallback);
    // Says the sentence where the user is once a file dialog that just
    // closed has settled: a screen reader drops what is said while it
    // catches up with the events of a closing file dialog.
    static void sayAfterFileDialog(QWidget* fallback, const QString& sentence);
    // Whether such a sentence is still to come: it says how things stand,
    // so a window the focus comes back to meanwhile need not.
    static bool fileDialogSettling();

    // While one lives, the phase steps are not said: the command that
    // makes them says the turn itself, once.
    class TurnsHeld {
    public:
        TurnsHeld();
        ~TurnsHeld();
        TurnsHeld(const TurnsHeld&) = delete;
        TurnsHeld& operator=(const TurnsHeld&) = delete;
    };
    // Says each phase step with the notes that ran out at it, and each
    // step on the history, while its window has the user; main: the
    // window that speaks while none of the program's is active.
    void tellTurns(const Session& session, bool main);

private:
    QString pending_;
    QStringList ranOut_; // the notes the last phase step ran out
    QList<int> putBack_; // whose counters the step on the history put back
};

} // namespace orvanel
