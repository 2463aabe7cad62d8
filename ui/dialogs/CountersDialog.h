// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/Combat.h"

#include <QDialog>
#include <QList>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QVBoxLayout;

namespace orvanel {

class Announcer;

// The counters of a character, or of every character: one row for each,
// its name, value, maximum, recovery after phase 12 and whether it takes
// the character out at zero; rows are added and removed with buttons.
class CountersDialog : public QDialog {
    Q_OBJECT

public:
    CountersDialog(
        const QString& title, const QString& label, const std::vector<Counter>& counters, QWidget* parent = nullptr);

    // The counters as given, empty names left out. Throws Failure for a
    // name that is no Windows-1252 text.
    std::vector<Counter> counters() const;
    // A row for a counter, its name box taking the focus.
    void addRow(const Counter& counter = {});
    // Takes away the row last worked on, else the last.
    void removeRow();

private:
    struct Row {
        QWidget* box;
        QLineEdit* name;
        QSpinBox* value;
        QSpinBox* maximum;
        QSpinBox* recovery;
        QCheckBox* outAtZero;
    };
    // The heading, the columns' heads and the rows; then the buttons below
    // them in the same layout.
    QVBoxLayout* createLayout(const QString& label);
    void createButtons(QVBoxLayout* layout);
    void chainTabs();

    QVBoxLayout* rowsLayout_;
    QList<QLabel*> heads_; // of the columns
    std::vector<Row> rows_;
    int lastRow_ = -1;
    QPushButton* addButton_;
    QPushButton* removeButton_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
    Announcer* announcer_ = nullptr;
};

} // namespace orvanel
