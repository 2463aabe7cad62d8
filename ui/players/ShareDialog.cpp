// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/players/ShareDialog.h"

#include "session/PlayersShare.h"
#include "ui/dialogs/Modal.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <qrencode.h>

namespace orvanel {

namespace {

// Builds the dialog that starts, moves and stops a share, and shows its link as text and as a QR
// code. The constructor makes the widgets, then connects them, then fills in the state, and each
// step relies on the one before. Starting, stopping and renewing the link are passed to the share,
// and the result comes back through its signals: sharingChanged leads to showLink, devicesChanged
// to showDevices. So the handlers set no label themselves. qrCodeOf needs no dialog; it makes the
// small image that showLink enlarges.
constexpr int kQuietZone = 4;
// The code's size on screen, about what a phone's camera reads from a
// laptop's screen at arm's length.
constexpr int kQrPixels = 240;

} // namespace

QImage qrCodeOf(const QByteArray& text)
{
    // Version 0 lets the library take the smallest symbol the text fits in, and level M keeps it
    // readable with some of it damaged. The text ends at its first zero byte, as for any C string.
    QRcode* code = QRcode_encodeString8bit(text.constData(), 0, QR_ECLEVEL_M);
    if (!code)
        return {};
    const int width = code->width;
    // One bit a pixel, with the quiet zone on both sides: a code 25 modules wide gives an image 25
    // + 2 * 4 = 33 pixels wide.
    QImage image(width + 2 * kQuietZone, width + 2 * kQuietZone, QImage::Format_Mono);
    image.setColor(0, qRgb(255, 255, 255));
    image.setColor(1, qRgb(0, 0, 0));
    // A new QImage holds undefined pixels. This makes all of them white, so that the loop need
    // only set the black ones and the quiet zone stays clear.
    image.fill(0);
    // The modules lie row by row, one byte each, and only the lowest bit says black; the other
    // bits hold details of the symbol's structure.
    for (int y = 0; y < width; ++y)
        for (int x = 0; x < width; ++x)
            if (code->data[y * width + x] & 1)
                image.setPixel(x + kQuietZone, y + kQuietZone, 1);
    // The library allocated the code, so it goes back to the library, after the last read of its
    // data.
    QRcode_free(code);
    return image;
}

ShareDialog::ShareDialog(PlayersShare& share, QWidget* parent)
    : QDialog(parent)
    , share_(share)
{
    setObjectName(QStringLiteral("shareDialog"));
    setWindowTitle(tr("Share with Players"));
    createLayout();
    createActions();
    showLink();
    showDevices(share_.devices());
}

void ShareDialog::createLayout()
{
    auto* layout = new QVBoxLayout(this);
    // Never smaller than what it shows: the code comes and goes.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    auto* intro = new QLabel(tr("The players open this address on their phones, on the same network as this "
                                "computer. Whoever has it can follow the combat."),
        this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto* form = new QFormLayout;
    addressBox_ = new QComboBox(this);
    addressBox_->setObjectName(QStringLiteral("addressBox"));
    // Read once, while the dialog is built: an address the computer gets later is not in the list.
    for (const QHostAddress& address : PlayersShare::addresses())
        addressBox_->addItem(address.toString());
    form->addRow(tr("&Address:"), addressBox_);
    portBox_ = new QSpinBox(this);
    portBox_->setObjectName(QStringLiteral("portBox"));
    // 0 is the lowest value, which is the one a spin box replaces with its special text.
    portBox_->setRange(0, 65535);
    portBox_->setSpecialValueText(tr("Any free port"));
    form->addRow(tr("&Port:"), portBox_);
    layout->addLayout(form);

    startButton_ = new QPushButton(tr("&Start Sharing"), this);
    startButton_->setObjectName(QStringLiteral("startButton"));
    layout->addWidget(startButton_, 0, Qt::AlignLeft);

    linkLabel_ = new QLabel(this);
    linkLabel_->setObjectName(QStringLiteral("linkLabel"));
    // The link is shown letter for letter, never taken for rich text.
    linkLabel_->setTextFormat(Qt::PlainText);
    linkLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QFont large = linkLabel_->font();
    large.setPointSizeF(large.pointSizeF() * 1.2);
    large.setBold(true);
    linkLabel_->setFont(large);
    layout->addWidget(linkLabel_);

    qrLabel_ = new QLabel(this);
    qrLabel_->setObjectName(QStringLiteral("qrLabel"));
    qrLabel_->setAlignment(Qt::AlignCenter);
    // Room for the full size, as the enlarged code may come out a little smaller.
    qrLabel_->setMinimumSize(kQrPixels, kQrPixels);
    layout->addWidget(qrLabel_);

    devicesLabel_ = new QLabel(this);
    devicesLabel_->setObjectName(QStringLiteral("devicesLabel"));
    layout->addWidget(devicesLabel_);

    auto* buttons = new QHBoxLayout;
    newLinkButton_ = new QPushButton(tr("&New Link"), this);
    newLinkButton_->setObjectName(QStringLiteral("newLinkButton"));
    stopButton_ = new QPushButton(tr("S&top Sharing"), this);
    stopButton_->setObjectName(QStringLiteral("stopButton"));
    closeButton_ = new QPushButton(tr("Close"), this);
    closeButton_->setObjectName(QStringLiteral("closeButton"));
    buttons->addWidget(newLinkButton_);
    buttons->addWidget(stopButton_);
    buttons->addStretch(1);
    buttons->addWidget(closeButton_);
    layout->addLayout(buttons);
}

void ShareDialog::createActions()
{
    connectGuarded(startButton_, &QPushButton::clicked, this, [this] { startSharing(); });
    connectGuarded(newLinkButton_, &QPushButton::clicked, this, [this] { share_.newLink(); });
    connectGuarded(stopButton_, &QPushButton::clicked, this, [this] { share_.stop(); });
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::close);
    connect(&share_, &PlayersShare::sharingChanged, this, &ShareDialog::showLink);
    connect(&share_, &PlayersShare::devicesChanged, this, &ShareDialog::showDevices);
    // Another address or port while sharing: sharing moves there, with a
    // new link.
    const auto moved = [this] {
        // While nothing is shared, a changed address or port just waits in its field for the next
        // start.
        if (share_.isSharing())
            guard(this, [this] { startSharing(); });
    };
    // Sent only when the user picks an entry, not when code changes the box.
    connect(addressBox_, &QComboBox::activated, this, moved);
    // Sent on Enter or when the field loses the focus, so that sharing does not move at each digit
    // typed.
    connect(portBox_, &QSpinBox::editingFinished, this, moved);
}

// Replaces QDialog::open without calling it, so the dialog is not made window modal here and the
// main window can still be used beside it.
void ShareDialog::open()
{
    show();
    raise();
    activateWindow();
    // A share that runs already is left alone, so the link the players have stays good.
    if (!share_.isSharing())
        guard(this, [this] { startSharing(); });
}

void ShareDialog::startSharing()
{
    // The spin box keeps the port within 0 to 65535, so the cast to 16 bits loses nothing.
    share_.start(QHostAddress(addressBox_->currentText()), static_cast<quint16>(portBox_->value()));
}

void ShareDialog::showLink()
{
    const bool sharing = share_.isSharing();
    const QString link = share_.link();
    linkLabel_->setText(sharing ? link : tr("Not sharing."));
    linkLabel_->setAccessibleName(sharing ? tr("Address: %1").arg(link) : tr("Not sharing."));
    const QImage code = sharing ? qrCodeOf(link.toUtf8()) : QImage();
    // Null both when nothing is shared and when the link could not be encoded; either way the old
    // code must go.
    if (code.isNull()) {
        qrLabel_->clear();
        qrLabel_->setAccessibleName(QString());
    } else {
        // A whole factor keeps all modules the same size: for 33 pixels, 240 / 33 gives 7 and a
        // picture of 231. An image wider than 240 would give 0, hence at least 1.
        const int scale = std::max(1, kQrPixels / code.width());
        qrLabel_->setPixmap(QPixmap::fromImage(code.scaled(code.size() * scale)));
        qrLabel_->setAccessibleName(tr("QR code of the address"));
    }
    qrLabel_->setVisible(sharing);
    startButton_->setEnabled(!sharing);
    newLinkButton_->setEnabled(sharing);
    stopButton_->setEnabled(sharing);
    // The devices' line depends on whether sharing runs too, not just on the count.
    showDevices(share_.devices());
    // The wrapped lines take their height only from the width they get.
    adjustSize();
}

void ShareDialog::showDevices(int devices)
{
    QString text;
    // Tested before the count, so that a stopped share shows no line at all, whatever number was
    // passed.
    if (!share_.isSharing())
        text = QString();
    else if (devices == 0)
        text = tr("No device follows the combat.");
    else
        text = tr("%n devices follow the combat.", nullptr, devices);
    devicesLabel_->setText(text);
}

} // namespace orvanel
