// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/main/IdleTeller.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QBasicTimer>
#include <QKeyEvent>
#include <QTimerEvent>
#include <QWidget>
#include <cstdint>
#include <ctime>
#include <string>
#include <unistd.h>

namespace orvanel {

bool timerDueSoon(const QObject* except)
{
    constexpr int kHorizonMs = 5;
    auto* dispatcher = QAbstractEventDispatcher::instance();
    QObjectList objects = QCoreApplication::instance()->findChildren<QObject*>();
    for (QWidget* top : QApplication::topLevelWidgets()) {
        objects.append(top);
        objects.append(top->findChildren<QObject*>());
    }
    for (QObject* object : objects) {
        if (object == except)
            continue;
        for (const auto& timer : dispatcher->registeredTimers(object)) {
            const int left = dispatcher->remainingTime(timer.timerId);
            if (left >= 0 && left <= kHorizonMs)
                return true;
        }
    }
    return false;
}

namespace {

std::int64_t now()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

class Teller : public QObject {
public:
    explicit Teller(int fd)
        : fd_(fd)
    { }

    // Called each time the event loop is about to wait.
    void aboutToWait()
    {
        if (!painted_ || !owed_)
            return;
        if (timerDue()) {
            idleSince_ = 0;
            return;
        }
        if (idleSince_ != 0 && !stirred_) {
            tell();
            return;
        }
        // Looks idle: confirmed if a millisecond passes with no event.
        idleSince_ = now();
        stirred_ = false;
        confirm_.start(1, this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == this)
            return false;
        stirred_ = true;
        if (event->type() == QEvent::Paint)
            painted_ = true;
        // A press comes as a shortcut's offer, then, unless a shortcut took
        // it, to the window and each widget it passes: one press is one key
        // at one time of the display's.
        const auto type = event->type();
        // A click counts as a press too, once, however many widgets it passes.
        if (type == QEvent::MouseButtonPress) {
            const auto* click = static_cast<QInputEvent*>(event);
            if (lastKey_ == kClick && click->timestamp() == lastTime_)
                return false;
            lastKey_ = kClick;
            lastTime_ = click->timestamp();
            pressed();
            return false;
        }
        if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->isAutoRepeat() || (key->key() == lastKey_ && key->timestamp() == lastTime_))
            return false;
        lastKey_ = key->key();
        lastTime_ = key->timestamp();
        if (lastKey_ == Qt::Key_Shift || lastKey_ == Qt::Key_Control || lastKey_ == Qt::Key_Alt
            || lastKey_ == Qt::Key_Meta)
            return false;
        pressed();
        return false;
    }

    void pressed()
    {
        ++presses_;
        if (!owed_)
            pressedAt_ = now();
        owed_ = true;
    }

    void timerEvent(QTimerEvent* event) override
    {
        if (event->timerId() == confirm_.timerId())
            confirm_.stop();
    }

private:
    // Whether any object's timer, other than the teller's own, is due
    // within the horizon.
    bool timerDue() const { return timerDueSoon(this); }

    void tell()
    {
        const std::string line = "idle " + std::to_string(presses_) + " " + std::to_string(pressedAt_) + " "
            + std::to_string(idleSince_) + "\n";
        owed_ = false;
        pressedAt_ = 0;
        idleSince_ = 0;
        (void)!write(fd_, line.data(), line.size());
    }

    int fd_;
    bool painted_ = false;
    bool owed_ = true; // a line is owed: for the first paint, or a key
    bool stirred_ = false; // an event came since idleSince_
    long presses_ = 0;
    std::int64_t pressedAt_ = 0;
    std::int64_t idleSince_ = 0;
    // What the last press was: a key's code, or a click.
    static constexpr int kClick = -1;
    int lastKey_ = 0;
    quint64 lastTime_ = 0;
    QBasicTimer confirm_;
};

} // namespace

void tellIdleMoments(QWidget& window)
{
    bool ok = false;
    const int fd = qEnvironmentVariableIntValue("ORVANEL_IDLE_FD", &ok);
    if (!ok)
        return;
    auto* teller = new Teller(fd);
    teller->setParent(&window);
    qApp->installEventFilter(teller);
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, teller,
        [teller] { teller->aboutToWait(); });
}

} // namespace orvanel
