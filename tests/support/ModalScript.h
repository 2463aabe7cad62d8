// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/dialogs/Modal.h"

#include <QAbstractButton>
#include <QDialog>
#include <QMessageBox>
#include <QStringList>
#include <QTest>
#include <deque>
#include <functional>
#include <map>
#include <typeindex>
#include <vector>

namespace orvanel::testing {

// Answers every modal window the program opens, without blocking: an error
// box is recorded and closed; a window that has a script is shown, worked by
// the script, and closed if the script left it open; any other is recorded
// and closed as cancelled.
class ModalScript {
public:
    struct ErrorBox {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        Qt::TextFormat format;
        QRect frame; // where it stood, shown
        QFont font;
        bool okGlyph; // whether its OK button carries a glyph
    };

    ModalScript()
    {
        previous_ = setModalRunner([this](QDialog& dialog) { return run(dialog); });
    }
    ~ModalScript() { setModalRunner(previous_); }
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    template <class Dialog> void on(std::function<void(Dialog&)> script)
    {
        scripts_[typeid(Dialog)] = [script](QDialog& d) { script(static_cast<Dialog&>(d)); };
    }

    std::vector<ErrorBox> errors;
    // A question's answers, in turn; Cancel once they run out.
    std::deque<QMessageBox::StandardButton> answers;
    // Questions worked as the user works them, before any answer above: each
    // shown and worked by its step (keys pressed on it, a close asked of it),
    // and the box's own result given back. One its step leaves open is
    // counted in leftOpen and hidden, with no answer.
    std::deque<std::function<void(QMessageBox&)>> byHand;
    int leftOpen = 0;
    QStringList questions; // the questions asked, in order
    QList<QMessageBox::StandardButtons> buttons; // and the answers each offered
    QList<QStringList> buttonTexts; // as their buttons read
    QStringList opened; // class names, in order

private:
    int run(QDialog& dialog)
    {
        opened << dialog.metaObject()->className();
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        if (box && box->icon() == QMessageBox::Question) {
            questions << box->text();
            buttons << box->standardButtons();
            QStringList texts;
            for (const QAbstractButton* button : box->buttons())
                texts << button->text();
            texts.sort();
            buttonTexts << texts;
            if (!byHand.empty()) {
                const auto step = byHand.front();
                byHand.pop_front();
                box->setResult(QMessageBox::NoButton);
                box->show();
                (void)QTest::qWaitForWindowExposed(box);
                step(*box);
                if (box->isVisible()) {
                    ++leftOpen;
                    box->hide();
                    return QMessageBox::NoButton;
                }
                return box->result();
            }
            if (answers.empty())
                return QMessageBox::Cancel;
            const QMessageBox::StandardButton answer = answers.front();
            answers.pop_front();
            return answer;
        }
        if (box) {
            box->show();
            const QAbstractButton* ok = box->button(QMessageBox::Ok);
            errors.push_back({box->windowTitle(), box->text(), box->icon(), box->textFormat(), box->frameGeometry(),
                box->font(), ok && !ok->icon().isNull()});
            box->hide();
            return QMessageBox::Ok;
        }
        const auto script = scripts_.find(typeid(dialog));
        if (script == scripts_.end())
            return QDialog::Rejected;
        dialog.setResult(QDialog::Rejected);
        dialog.show();
        script->second(dialog);
        if (dialog.isVisible())
            dialog.reject();
        return dialog.result();
    }

    ModalRunner previous_;
    std::map<std::type_index, std::function<void(QDialog&)>> scripts_;
};

} // namespace orvanel::testing
