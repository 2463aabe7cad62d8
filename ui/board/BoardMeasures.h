// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

namespace orvanel::board {

// The board's measurements: the window about the table, the rows, and
// what each column makes room for; the window's and its placement's.
struct Measures {
    int margin; // about the turn, the table and the status line
    int height; // the window's, when first shown
    int headingPixels; // the turn's heading
    int rowPadding; // a row's height over the lists' rows
    int cellMargins; // the text's margins in a cell, and a grid line
    int phaseMargins; // a phase's cell: its deed's word and glyph fill it, twelve side by side
    int headerMargins; // a header's frame and margins
    int nameCharacters; // what a name head shows at the least
    int mostNameCharacters; // and at the most
    int noteCharacters; // what a note's column shows at the least, where the screen has room
    int fewestNoteCharacters; // and where it has not
    int gap; // from the main window
    int titleFrame; // the title bar's borders, before it has any
};

inline constexpr Measures kMeasures{
    .margin = 4,
    .height = 460,
    .headingPixels = 22,
    .rowPadding = 4,
    .cellMargins = 10,
    .phaseMargins = 8,
    .headerMargins = 14,
    .nameCharacters = 10,
    .mostNameCharacters = 24,
    .noteCharacters = 30,
    .fewestNoteCharacters = 10,
    .gap = 8,
    .titleFrame = 16,
};

} // namespace orvanel::board
