// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/dialogs/EditCharactersDialog.h"

#include "core/RosterLine.h"
#include "core/Tracker.h"
#include "files/Text.h"
#include "session/Session.h"
#include "ui/controls/NameListView.h"
#include "ui/controls/NameModels.h"
#include "ui/dialogs/DialogButtons.h"
#include "ui/dialogs/Modal.h"
#include "ui/speech/Announce.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>

namespace orvanel {

namespace {

// The dialog's measurements in pixels, as it has always been laid out: its
// size, the list, the buttons beside it and the numbers below them.
struct Measures {
    QSize window;
    int headingPixels;
    QRect nameList;
    int marksHeight; // the mark before a name in the list
    QRect remove;
    QRect edit;
    QRect cancel;
    QRect speedLabel;
    QRect speedDisplay;
    QRect dexterityLabel;
    QRect dexterityDisplay;
};

constexpr Measures kMeasures{
    .window{305, 311},
    .headingPixels = 16,
    .nameList{8, 24, 193, 281},
    .marksHeight = 12,
    .remove{208, 8, 89, 33},
    .edit{208, 48, 89, 33},
    .cancel{208, 88, 89, 33},
    .speedLabel{208, 128, 53, 20},
    .speedDisplay{216, 152, 57, 24},
    .dexterityLabel{208, 184, 72, 20},
    .dexterityDisplay{216, 208, 57, 24},
};

QLineEdit* addDisplay(QWidget* parent, const QString& objectName, const QString& name, const QRect& geometry)
{
    auto* display = new QLineEdit(parent);
    display->setObjectName(objectName);
    display->setGeometry(geometry);
    // Read, not greyed out: these are the only place a character's numbers
    // show. Outside the tab order, and not editable.
    display->setReadOnly(true);
    display->setFocusPolicy(Qt::NoFocus);
    display->setAccessibleName(name);
    return display;
}

} // namespace

EditCharactersDialog::EditCharactersDialog(Session& session, QWidget* parent)
    : CentredDialog(parent)
    , session_(session)
{
    setObjectName(QStringLiteral("editCharactersDialog"));
    setWindowTitle(tr("Edit Characters"));
    setFixedFrame(this, kMeasures.window.width(), kMeasures.window.height());
    const QFont heading = headingFont(kMeasures.headingPixels);

    rosterModel_ = new RosterModel(session_, this);
    nameList_ = new NameListView(this);
    nameList_->setObjectName(QStringLiteral("nameList"));
    nameList_->setGeometry(kMeasures.nameList);
    nameList_->setModel(rosterModel_);
    nameList_->setIconSize(QSize(RosterModel::kMarkWidth, kMeasures.marksHeight));
    nameList_->setAccessibleName(tr("Characters"));

    QPushButton* deleteButton
        = makeButton(this, QStringLiteral("deleteButton"), tr("Delete"), QStringLiteral("reset"), kMeasures.remove);
    QPushButton* editButton
        = makeButton(this, QStringLiteral("editButton"), tr("Edit"), QStringLiteral("check"), kMeasures.edit);
    editButton->setDefault(true);
    QPushButton* cancelButton
        = makeButton(this, QStringLiteral("cancelButton"), tr("Cancel"), QString(), kMeasures.cancel);
    makeCancelKind(this, cancelButton);

    QLabel* speedLabel = addLabel(this, QStringLiteral("speedLabel"), tr("Speed"), kMeasures.speedLabel, heading);
    speedDisplay_ = addDisplay(this, QStringLiteral("speedDisplay"), tr("Speed"), kMeasures.speedDisplay);
    speedLabel->setBuddy(speedDisplay_);
    QLabel* dexterityLabel
        = addLabel(this, QStringLiteral("dexterityLabel"), tr("Dexterity"), kMeasures.dexterityLabel, heading);
    dexterityDisplay_
        = addDisplay(this, QStringLiteral("dexterityDisplay"), tr("Dexterity"), kMeasures.dexterityDisplay);
    dexterityLabel->setBuddy(dexterityDisplay_);
    controls_ = {nameList_, deleteButton, editButton, cancelButton};
    announcer_ = new Announcer(this);

    setTabOrder(nameList_, deleteButton);
    setTabOrder(deleteButton, cancelButton);
    setTabOrder(cancelButton, editButton);

    connectGuarded(
        nameList_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { showSelected(); });
    connectGuarded(deleteButton, &QPushButton::clicked, this, [this] { deleteCharacter(); });
    connectGuarded(editButton, &QPushButton::clicked, this, [this] { editCharacter(); });
    nameList_->setFocus();
}

void EditCharactersDialog::showEvent(QShowEvent* event)
{
    CentredDialog::showEvent(event);
    // Only an opening fills the list, not the return from the editor.
    if (!event->spontaneous())
        guard(this, [this] { fillList(); });
}

void EditCharactersDialog::announce(const QString& sentence)
{
    describeFocused(controls_, sentence);
    announcer_->say(sentence);
}

void EditCharactersDialog::fillList()
{
    nameList_->clearSelectionAndCurrent();
    describeFocused(controls_, QString());
}

void EditCharactersDialog::showSelected()
{
    const int i = nameList_->selectedRow();
    if (i < 0)
        return;
    const std::string& line = session_.tracker().lineAt(i);
    // The digits as written, also of a field that does not read.
    speedDisplay_->setText(toQString(digitsOf(speedField(line))));
    dexterityDisplay_->setText(toQString(digitsOf(dexterityField(line))));
}

void EditCharactersDialog::deleteCharacter()
{
    const Tracker& tracker = session_.tracker();
    const int i = nameList_->selectedRow();
    const int before = tracker.lineCount();
    const QString name = i >= 0 ? session_.nameAt(i) : QString();
    // The list follows the roster also when the recompute after the delete
    // fails; then nothing is selected.
    const auto follow = qScopeGuard([&] {
        // First no row current: else the view makes the row after the
        // deleted one current, and selected, while the row goes.
        nameList_->clearSelectionAndCurrent();
        if (tracker.lineCount() < before) {
            const int left = tracker.lineCount();
            const QString said = tr("%1 deleted; %n characters left.", nullptr, left).arg(name);
            announce(said);
        }
    });
    // Nothing current first: else the view makes the row after the deleted
    // one current, and selected, while the row goes.
    nameList_->clearSelectionAndCurrent();
    session_.deleteCharacter(i);
}

void EditCharactersDialog::editCharacter()
{
    const int i = nameList_->selectedRow();
    if (i < 0)
        return;
    const auto number
        = [](const QLineEdit* display) { return toInteger(fromQString(display->text()).value_or(std::string())); };
    emit editRequested(session_.nameAt(i), number(speedDisplay_), number(dexterityDisplay_));
}

void EditCharactersDialog::applyEdit(const QString& name, std::int32_t speed, std::int32_t dexterity)
{
    guard(this, [&] {
        const int i = nameList_->selectedRow();
        // Refused before anything is done or said.
        const std::string bytes = rosterNameOf(name, i >= 0 ? session_.nameAt(i) : QString());
        // In place, also when the recompute after the change fails: the
        // edited entry stays the selected one and shows the line as stored.
        const auto refresh = qScopeGuard([&] {
            const Tracker& tracker = session_.tracker();
            if (i >= 0 && i < tracker.lineCount()) {
                showSelected();
                const QString said = tr("%1: Speed %2, Dexterity %3.")
                                         .arg(session_.nameAt(i), speedDisplay_->text(), dexterityDisplay_->text());
                announce(said);
            }
        });
        session_.editCharacter(i, bytes, speed, dexterity);
    });
}

} // namespace orvanel
