// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QSpinBox>

class QLineEdit;
#include <cstdint>

namespace orvanel {

// The number box of the character dialogs. Its value is read from its text
// (a text that does not convert reads as the minimum, one out of range reads
// as typed); setting a value always brings it into the limits.
class NumberBox : public QSpinBox {
    Q_OBJECT

public:
    NumberBox(int minValue, int maxValue, bool editorEnabled, QWidget* parent = nullptr);

    std::int32_t readValue() const;
    void setClampedValue(std::int32_t value);
    bool editorEnabled() const { return editorEnabled_; }

signals:
    // A key the box does not take; it has beeped.
    void keyRefused();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    QValidator::State validate(QString& text, int& pos) const override;
    int valueFromText(const QString& text) const override;
    void stepBy(int steps) override;
    StepEnabled stepEnabled() const override;
    QString textFromValue(int value) const override;

private:
    bool takes(QChar c) const;
    void refuse(QKeyEvent* event);

    bool editorEnabled_;
};

// What makes a box of an amount or a counter's number quiet: the first key
// typed after the focus comes replaces the number, as a selected text
// would be, but with nothing selected, so that a screen reader does not
// say the selection go with every number typed. Given to any spin box,
// also one a standard dialog makes.
class QuietAmount : public QObject {
    Q_OBJECT

public:
    // Filters the box's events; a child of the box, gone with it.
    static void give(QSpinBox* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit QuietAmount(QSpinBox* box);

    QSpinBox* box_;
    QLineEdit* edit_; // the box's own, which it keeps to itself
    bool fresh_ = false; // no key typed since the focus came
    bool refocusing_ = false;
};

// The box of an amount or a counter's number, quiet as above.
class AmountBox : public QSpinBox {
    Q_OBJECT

public:
    explicit AmountBox(QWidget* parent = nullptr);
};

} // namespace orvanel
