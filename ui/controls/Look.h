// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QDialog>
#include <QString>

class QFont;
class QIcon;
class QLabel;
class QPushButton;
class QRect;
class QWidget;

namespace orvanel {

// The height of a row in every list of names.
inline constexpr int kRowHeight = 16;

// The windows' own font: "System", 13 pixels.
QFont windowFont();
// Headings and captions: "MS Sans Serif", bold, black, at this pixel height.
QFont headingFont(int pixels);

// A picture from the program's resources (":/glyphs/<name>.svg").
QIcon glyphIcon(const QString& name);
QIcon appIcon();

// A fixed-size window with a title bar and system menu, no minimise or
// maximise box, in the window font.
void setFixedFrame(QWidget* window, int width, int height);
void centreOnScreen(QWidget* window);

// A plain-text label at a fixed place.
QLabel* addLabel(
    QWidget* parent, const QString& objectName, const QString& text, const QRect& geometry, const QFont& font);
// A push button with an 18 x 18 glyph left of its text.
QPushButton* makeButton(
    QWidget* parent, const QString& objectName, const QString& text, const QString& glyph, const QRect& geometry);

// A dialog that is centred on the screen each time it is shown.
class CentredDialog : public QDialog {
    Q_OBJECT

public:
    using QDialog::QDialog;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace orvanel
