// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/board/Contrast.h"

#include <QPalette>
#include <algorithm>
#include <cmath>

namespace orvanel {

// Measures how far colours stand apart and picks or mixes the board's inks by it. luminance()
// undoes the gamma of each channel before weighing them; contrast() compares two luminances, and
// the choosers below measure with it. fadedInk() and gridColour() step a colour along mixed() and
// stop by the ratio measured.
double luminance(const QColor& colour)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double contrast(const QColor& one, const QColor& other)
{
    // The 0.05 keeps the divisor above zero for black: white on black gives 1.05 / 0.05 = 21.
    const double a = luminance(one) + 0.05;
    const double b = luminance(other) + 0.05;
    return std::max(a, b) / std::min(a, b);
}

QColor mixed(const QColor& from, const QColor& to, double towards)
{
    const auto at = [towards](float a, float b) { return static_cast<float>(a + (b - a) * towards); };
    return QColor::fromRgbF(at(from.redF(), to.redF()), at(from.greenF(), to.greenF()), at(from.blueF(), to.blueF()));
}

QColor standingOut(std::initializer_list<QColor> candidates, std::initializer_list<QColor> neighbours, double least)
{
    // Starting below any ratio, the first candidate is always kept as a fallback; an empty list
    // returns an invalid colour.
    QColor best;
    double bestLeast = -1;
    for (const QColor& candidate : candidates) {
        double worst = 21;
        for (const QColor& neighbour : neighbours)
            worst = std::min(worst, contrast(candidate, neighbour));
        if (worst >= least)
            return candidate;
        if (worst > bestLeast) {
            bestLeast = worst;
            best = candidate;
        }
    }
    return best;
}

QColor fadedInk(const QColor& text, const QColor& base, double most)
{
    // Never so faint that it no longer reads: 4.5:1 at the least.
    constexpr double kLeast = 4.5;
    // Each step mixes from the original text, and a step under kLeast is dropped for the one
    // before it. Text already too faint comes back unchanged.
    QColor ink = text;
    for (double towards = 0.05; towards < 1.0; towards += 0.05) {
        const QColor faded = mixed(text, base, towards);
        if (contrast(faded, base) < kLeast)
            break;
        ink = faded;
        if (contrast(faded, base) <= most)
            break;
    }
    return ink;
}

QColor gridColour(const QPalette& palette)
{
    const QColor base = palette.color(QPalette::Base);
    const QColor text = palette.color(QPalette::Text);
    for (double towards = 0.35; towards < 1.0; towards += 0.05) {
        const QColor grid = mixed(base, text, towards);
        if (contrast(grid, base) >= 3.2)
            return grid;
    }
    // No mix reached 3.2:1, so the text colour itself draws the lines.
    return text;
}

} // namespace orvanel
