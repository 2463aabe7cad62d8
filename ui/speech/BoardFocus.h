// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

class QAbstractItemView;
class QObject;

namespace orvanel {

// Tells assistive technology that the view's current cell has the focus,
// so that a screen reader reads that cell and Where Am I gives it: a view
// that takes the focus back (a dialog closed over it) tells only itself.
void tellCurrentCell(QAbstractItemView* view);

// While one lives, the focus the view's current cell takes is not told:
// the board moves its current cell at a phase step, whose sentence comes
// first, and tells the cell after it.
class QuietFocus {
public:
    explicit QuietFocus(const QObject* view);
    ~QuietFocus();
    QuietFocus(const QuietFocus&) = delete;
    QuietFocus& operator=(const QuietFocus&) = delete;

private:
    const QObject* before_;
};

} // namespace orvanel
