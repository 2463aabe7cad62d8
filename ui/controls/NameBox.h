// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QLineEdit>
#include <string>
#include <string_view>

namespace orvanel {

class Announcer;

// The Name box of the character dialogs. It refuses, with a beep, any
// character a roster file cannot hold, and control characters.
class NameBox : public QLineEdit {
    Q_OBJECT

public:
    explicit NameBox(QWidget* parent = nullptr);

    // The name as roster text: the box's first 255 characters.
    std::string rosterName() const;
    // Those same characters as the box shows them.
    QString nameText() const;
    // The name the character has: the characters of it that typing would
    // refuse (a file may give a name any byte a line holds) may stay.
    void setHeldName(const QString& name) { held_ = name; }

private:
    // A character the roster cannot hold was typed or pasted: says why.
    void tellRefused(QChar c);

    Announcer* announcer_ = nullptr;
    QString held_;
};

} // namespace orvanel
