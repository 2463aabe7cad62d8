// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

class QObject;
class QWidget;

namespace orvanel {

// For the benchmarks: when ORVANEL_IDLE_FD names a descriptor, a line to it
// each time the program waits for the user again, once the window has
// painted first and after every key pressed:
//     idle PRESSES PRESSED_NS IDLE_NS
// the keys pressed so far (modifier keys not counted), when the first key
// since the line before came (0: none) and when the program fell idle,
// both on the monotonic clock. Idle is when no event is left to deliver,
// no timer is due within a few milliseconds (a view's delayed layout runs
// on such a timer), and a millisecond more passes with no event at all: a
// dialog's loop that ends is not idle, what runs after it still comes.
void tellIdleMoments(QWidget& window);

// Whether any object's timer but except's is due within a few milliseconds:
// a view's delayed layout and repaint run on such timers.
bool timerDueSoon(const QObject* except = nullptr);

} // namespace orvanel
