// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/dialogs/Modal.h"

#include "session/Session.h"
#include "ui/controls/Look.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QWindow>
#include <exception>

namespace orvanel {

namespace {

// This unit's texts, in a translation context of their own.
class Words {
    Q_DECLARE_TR_FUNCTIONS(Modal)
};

} // namespace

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
QString shownText(QString text)
{
    return text.replace(QChar(0), QChar(0x2400));
}

// Closes the popups of a dialog (the completion list of a file name box) as
// the dialog goes. One left open would keep the keys, and the window the
// focus comes back to would never learn that it has it.
class PopupCloser : public QObject {
public:
    explicit PopupCloser(QDialog& dialog)
        : dialog_(&dialog)
    {
        dialog.installEventFilter(this);
    }
    ~PopupCloser() override
    {
        if (dialog_)
            dialog_->removeEventFilter(this);
        closePopups();
    }
    PopupCloser(const PopupCloser&) = delete;
    PopupCloser& operator=(const PopupCloser&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == dialog_ && event->type() == QEvent::Hide)
            closePopups();
        return false;
    }

private:
    static void closePopups()
    {
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }

    QPointer<QDialog> dialog_;
};

// Holds a message box's default button back from the focus until the box
// is exposed: the box keeps the focus meanwhile. A focus given as the box is
// shown would reach a screen reader before the alert itself.
class AlertFocus : public QObject {
public:
    explicit AlertFocus(QMessageBox& box)
        : QObject(&box)
        , box_(&box)
    {
        box.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == box_ && event->type() == QEvent::Show)
            hold();
        else if (watched == box_->windowHandle() && event->type() == QEvent::Expose
            && box_->windowHandle()->isExposed())
            release();
        return false;
    }

private:
    void hold()
    {
        button_ = box_->defaultButton();
        QWindow* window = box_->windowHandle();
        if (!button_ || !window || window->isExposed())
            return;
        // Not the button, nor (for want of a focus policy) the first one
        // in the tab order.
        policy_ = box_->focusPolicy();
        box_->setFocusPolicy(Qt::StrongFocus);
        box_->setFocus(Qt::OtherFocusReason);
        window->installEventFilter(this);
    }

    void release()
    {
        box_->windowHandle()->removeEventFilter(this);
        box_->setFocusPolicy(policy_);
        if (button_)
            button_->setFocus(Qt::ActiveWindowFocusReason);
    }

    QMessageBox* box_;
    QPointer<QPushButton> button_;
    Qt::FocusPolicy policy_ = Qt::NoFocus;
};

ModalRunner& currentRunner()
{
    static ModalRunner runner;
    return runner;
}
} // namespace

int runModal(QDialog& dialog)
{
    // The focus goes back where it was, so that the keys reach the window
    // again and a screen reader says where the user is: once the dialog has
    // gone, the window manager may hand the focus to no window at all.
    const QPointer<QWidget> focus = QApplication::focusWidget();
    PopupCloser closer(dialog);
    const auto restoreFocus = qScopeGuard([&] {
        // Not past a dialog that is still open under this one.
        const QWidget* modal = QApplication::activeModalWidget();
        if (!focus || !focus->isVisible() || (modal && modal != focus->window()))
            return;
        focus->activateWindow();
        focus->setFocus(Qt::ActiveWindowFocusReason);
    });
    if (currentRunner())
        return currentRunner()(dialog);
    return dialog.exec();
}

ModalRunner setModalRunner(ModalRunner runner)
{
    return std::exchange(currentRunner(), std::move(runner));
}

void makeAlert(QMessageBox& box)
{
    // A screen reader reads an alert's text from its label; the same text
    // as its description too would be said twice.
    box.setText(shownText(box.text()));
    new AlertFocus(box);
}

void showError(QWidget* parent, const QString& message)
{
    ErrorBox box(QMessageBox::Critical, Words::tr("Orvanel"), message + u'.', QMessageBox::Ok,
        parent ? parent->window() : nullptr);
    box.setTextFormat(Qt::PlainText);
    box.setFont(windowFont());
    box.button(QMessageBox::Ok)->setIcon(glyphIcon(QStringLiteral("check")));
    box.setAccessibleName(Words::tr("Orvanel error"));
    box.setDefaultButton(QMessageBox::Ok);
    makeAlert(box);
    runModal(box);
}

void showCurrentFailure(QWidget* parent)
{
    showError(parent, failureMessage(std::current_exception()));
}

} // namespace orvanel
