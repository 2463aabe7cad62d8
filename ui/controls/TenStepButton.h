// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QWidget>

class QAbstractButton;

namespace orvanel {

// The x10 button: an up arrow above a down arrow. An arrow raises its event
// when released over it, and while held 400 ms after the press and then every
// 100 ms. It is worked with the mouse only and never takes the focus.
class TenStepButton : public QWidget {
    Q_OBJECT

public:
    // The arrows' accessible names are "<what> x10 up" and "<what> x10 down".
    TenStepButton(const QString& what, QWidget* parent = nullptr);

    QAbstractButton* upArrow() const { return up_; }
    QAbstractButton* downArrow() const { return down_; }

signals:
    void upClicked();
    void downClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QAbstractButton* up_;
    QAbstractButton* down_;
};

} // namespace orvanel
