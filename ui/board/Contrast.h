// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QColor>
#include <initializer_list>

class QPalette;

namespace orvanel {

// The relative luminance of a colour, 0 (black) to 1 (white).
double luminance(const QColor& colour);
// How far two colours stand apart, 1:1 (alike) to 21:1 (black on white).
double contrast(const QColor& one, const QColor& other);
// A colour moved from `from` towards `to` by `towards` (0 to 1).
QColor mixed(const QColor& from, const QColor& to, double towards);
// The first of the candidates that stands out at least `least`:1 against
// every one of the neighbours; else the one that stands out most against the
// least distinct of them.
QColor standingOut(std::initializer_list<QColor> candidates, std::initializer_list<QColor> neighbours, double least);
// Text moved towards the base until it stands out no more than `most`:1,
// never below `least`:1: the lighter ink of a phase left or to come.
QColor fadedInk(const QColor& text, const QColor& base, double most);

// The grid between the board's cells: the base moved towards the text until
// the lines stand out 3:1, in a light look as in a dark one.
QColor gridColour(const QPalette& palette);

} // namespace orvanel
