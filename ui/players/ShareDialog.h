// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QDialog>
#include <QImage>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace orvanel {

class PlayersShare;

// Share with Players: the address the players open on their phones, as
// text and as a QR code, how many devices follow the combat, and the
// buttons that start sharing, cut everyone off with a new link, and stop.
// It only drives the share, which lives on when the dialog is closed.
class ShareDialog : public QDialog {
    Q_OBJECT

public:
    explicit ShareDialog(PlayersShare& share, QWidget* parent = nullptr);

    // Shows the dialog, or brings it to the front; sharing starts on the
    // address offered first unless it runs already.
    void open() override;

private:
    void createLayout();
    void createActions();
    void startSharing();
    void showLink();
    void showDevices(int devices);

    PlayersShare& share_;
    QComboBox* addressBox_;
    QSpinBox* portBox_;
    QPushButton* startButton_;
    QLabel* linkLabel_;
    QLabel* qrLabel_;
    QLabel* devicesLabel_;
    QPushButton* newLinkButton_;
    QPushButton* stopButton_;
    QPushButton* closeButton_;
};

// The text as a QR code: one pixel a module with a quiet zone of four
// about it, black on white; a null image if it cannot be encoded.
QImage qrCodeOf(const QByteArray& text);

} // namespace orvanel
