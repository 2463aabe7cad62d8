// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/Modal.h"

#include "session/Session.h"
#include "ui/Look.h"

#include <QDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <exception>

namespace orvanel {

namespace {
// The error box in the program's font and OK glyph, centred where its
// window stands (also before that window is first shown).
class ErrorBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        const QWidget* owner = parentWidget();
        QRect frame = frameGeometry();
        if (owner)
            frame.moveCenter(owner->frameGeometry().center());
        else if (const QScreen* screen = QGuiApplication::primaryScreen())
            frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
};

// A NUL shows as its visible mark: the bus would end the text there, and a
// screen reader would read a message cut short where the box shows it whole.
QString ShownText(QString text)
{
    return text.replace(QChar(0), QChar(0x2400));
}

ModalRunner& Runner()
{
    static ModalRunner runner;
    return runner;
}
} // namespace

int RunModal(QDialog& dialog)
{
    if (Runner())
        return Runner()(dialog);
    return dialog.exec();
}

ModalRunner SetModalRunner(ModalRunner runner)
{
    return std::exchange(Runner(), std::move(runner));
}

void ShowError(QWidget* parent, const QString& message)
{
    ErrorBox box(QMessageBox::Critical, QStringLiteral("Orvanel"), ShownText(message + u'.'), QMessageBox::Ok,
        parent ? parent->window() : nullptr);
    box.setTextFormat(Qt::PlainText);
    box.setFont(WindowFont());
    box.button(QMessageBox::Ok)->setIcon(Glyph(QStringLiteral("check")));
    box.setAccessibleName(QStringLiteral("Orvanel error"));
    // What a screen reader reads of an alert.
    box.setAccessibleDescription(box.text());
    RunModal(box);
}

void ShowCurrentFailure(QWidget* parent)
{
    ShowError(parent, FailureMessage(std::current_exception()));
}

} // namespace orvanel
