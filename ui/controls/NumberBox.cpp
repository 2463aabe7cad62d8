// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/controls/NumberBox.h"

#include "core/RosterLine.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <algorithm>
#include <utility>

namespace orvanel {

NumberBox::NumberBox(int minValue, int maxValue, bool editorEnabled, QWidget* parent)
    : QSpinBox(parent)
    , editorEnabled_(editorEnabled)
{
    setRange(minValue, maxValue);
    setValue(minValue);
    setSingleStep(1);
    setAccelerated(false);
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    // Without typing the box still steps with its arrows and Up and Down;
    // only the text itself is out of the user's reach.
    lineEdit()->setReadOnly(!editorEnabled);
}

std::int32_t NumberBox::readValue() const
{
    std::int32_t value = 0;
    const QByteArray text = lineEdit()->text().toLatin1();
    if (!tryToInteger(std::string_view(text.constData(), static_cast<std::size_t>(text.size())), value))
        return minimum();
    return value;
}

void NumberBox::setClampedValue(std::int32_t value)
{
    setValue(std::clamp(value, minimum(), maximum()));
    // The text may hold something out of range that reads as the same
    // clamped value; show the value itself.
    lineEdit()->setText(textFromValue(QSpinBox::value()));
}

bool NumberBox::takes(QChar c) const
{
    return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == QLocale().decimalPoint().front();
}

void NumberBox::refuse(QKeyEvent* event)
{
    QApplication::beep();
    emit keyRefused();
    event->accept();
}

void NumberBox::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // The box steps by one only.
        event->ignore();
        return;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        if (!editorEnabled_)
            return refuse(event);
        break;
    default:
        break;
    }
    const QString text = event->text();
    const bool printable = !text.isEmpty() && text.front().isPrint();
    if (printable && !(event->modifiers() & Qt::ControlModifier)) {
        if (!editorEnabled_ || !std::all_of(text.begin(), text.end(), [this](QChar c) { return takes(c); }))
            return refuse(event);
    }
    QSpinBox::keyPressEvent(event);
}

void NumberBox::focusOutEvent(QFocusEvent* event)
{
    // A typed value outside the limits is set again, and so brought in; any
    // other text stays as typed ("05", or a pasted "4x" that reads as the
    // minimum).
    const QString text = lineEdit()->text();
    const std::int32_t typed = readValue();
    QSpinBox::focusOutEvent(event);
    if (typed < minimum() || typed > maximum())
        setClampedValue(typed);
    else if (lineEdit()->text() != text)
        lineEdit()->setText(text);
}

QValidator::State NumberBox::validate(QString& text, int& pos) const
{
    // Typing is filtered key by key; pasted text stands as it is and reads
    // as the minimum when it does not convert.
    Q_UNUSED(text);
    Q_UNUSED(pos);
    return QValidator::Acceptable;
}

void NumberBox::stepBy(int steps)
{
    // From the value the text reads, then into the limits: "300" and Down
    // give 255, "0" and Up give 1.
    const std::int64_t stepped = std::int64_t{readValue()} + steps;
    setClampedValue(static_cast<std::int32_t>(std::clamp<std::int64_t>(stepped, minimum(), maximum())));
    lineEdit()->selectAll();
}

QAbstractSpinBox::StepEnabled NumberBox::stepEnabled() const
{
    // The text may read beyond a limit, so both ways can always bring it in.
    return StepUpEnabled | StepDownEnabled;
}

int NumberBox::valueFromText(const QString& text) const
{
    std::int32_t value = 0;
    const QByteArray bytes = text.toLatin1();
    if (!tryToInteger(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), value))
        return minimum();
    return std::clamp(value, minimum(), maximum());
}

QString NumberBox::textFromValue(int value) const
{
    return QString::number(value);
}

QuietAmount::QuietAmount(QSpinBox* box)
    : QObject(box)
    , box_(box)
    , edit_(box->findChild<QLineEdit*>())
{
    box->installEventFilter(this);
}

void QuietAmount::give(QSpinBox* box)
{
    if (box)
        new QuietAmount(box);
}

bool QuietAmount::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != box_)
        return false;
    if (event->type() == QEvent::FocusIn && !refocusing_) {
        // Taken as any focus but Tab's, which would select the text.
        QFocusEvent plain(QEvent::FocusIn, Qt::OtherFocusReason);
        refocusing_ = true;
        QCoreApplication::sendEvent(box_, &plain);
        refocusing_ = false;
        if (edit_)
            edit_->setCursorPosition(static_cast<int>(edit_->text().size()));
        fresh_ = true;
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        const bool printable = !text.isEmpty() && text.front().isPrint() && !(key->modifiers() & Qt::ControlModifier);
        const bool modifier = key->key() == Qt::Key_Shift || key->key() == Qt::Key_Control || key->key() == Qt::Key_Alt
            || key->key() == Qt::Key_Meta || key->key() == Qt::Key_AltGr;
        if (!modifier && std::exchange(fresh_, false) && printable && edit_)
            edit_->clear();
    }
    return false;
}

AmountBox::AmountBox(QWidget* parent)
    : QSpinBox(parent)
{
    QuietAmount::give(this);
}

} // namespace orvanel
