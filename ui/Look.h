#pragma once

#include <QString>

class QFont;
class QIcon;
class QLabel;
class QPushButton;
class QRect;
class QWidget;

namespace orvanel {

// The windows' own font: "System", 13 pixels.
QFont WindowFont();
// Headings and captions: "MS Sans Serif", bold, black, at this pixel height.
QFont HeadingFont(int pixels);

// A picture from the program's resources (":/glyphs/<name>.svg").
QIcon Glyph(const QString& name);
QIcon AppIcon();

// A fixed-size window with a title bar and system menu, no minimise or
// maximise box, in the window font.
void SetFixedFrame(QWidget* window, int width, int height);
void CentreOnScreen(QWidget* window);

// A plain-text label at a fixed place.
QLabel* AddLabel(QWidget* parent, const QString& text, const QRect& geometry, const QFont& font);
// A push button with an 18 x 18 glyph left of its text.
QPushButton* AddButton(QWidget* parent, const QString& text, const QString& glyph, const QRect& geometry);

} // namespace orvanel
