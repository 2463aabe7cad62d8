// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QSpinBox>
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

// The box of an amount or a counter's number: the first key typed after
// the focus comes replaces the number, as a selected text would be, but
// with nothing selected, so that a screen reader does not say the
// selection go with every number typed.
class AmountBox : public QSpinBox {
    Q_OBJECT

public:
    explicit AmountBox(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool fresh_ = false; // no key typed since the focus came
};

} // namespace orvanel
