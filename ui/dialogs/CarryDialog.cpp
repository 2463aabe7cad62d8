// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "ui/dialogs/CarryDialog.h"

#include "files/Text.h"
#include "ui/dialogs/DialogButtons.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace orvanel {

namespace {

// This unit's texts, in a translation context of their own.
class Words {
    Q_DECLARE_TR_FUNCTIONS(CarryDialog)
};

} // namespace

// Collects parts and joins them with commas, so a character without counters or notes is just its
// first part, as in "Bo: Speed 4, Dexterity 11".
QString carriedText(const Carried& character)
{
    // arg with several strings fills the places in one pass, so a name that itself holds "%2"
    // stays as it is; it takes strings only, hence the numbers are converted first.
    QStringList parts{
        Words::tr("%1: Speed %2, Dexterity %3")
            .arg(toQString(character.name), QString::number(character.speed), QString::number(character.dexterity))};
    for (const Counter& counter : character.counters)
        parts << Words::tr("%1 %2 of %3")
                     .arg(toQString(counter.name), QString::number(counter.value), QString::number(counter.maximum));
    if (!character.notes.empty())
        parts << Words::tr("%n notes", nullptr, static_cast<int>(character.notes.size()));
    return parts.join(QStringLiteral(", "));
}

// offer is moved from in the initialiser list, so the body reads offer_ only.
CarryDialog::CarryDialog(Kind kind, const QString& file, CharacterOffer offer, QWidget* parent)
    : QDialog(parent)
    , offer_(std::move(offer))
    , charactersList_(new QListWidget(this))
    , problemsList_(new QListWidget(this))
    , ticks_(kind == Kind::AddFromFile)
{
    setObjectName(QStringLiteral("carryDialog"));
    setWindowTitle(kind == Kind::AddFromFile ? tr("Add from File") : tr("Import"));
    auto* layout = new QVBoxLayout(this);
    const int count = static_cast<int>(offer_.characters.size());
    auto* heading = new QLabel(count == 0 ? tr("%1 holds no character to add.").arg(file)
                                          : tr("From %1, %n characters to add:", nullptr, count).arg(file),
        this);
    // The file's name is part of this text, and a label left to guess could take a name with tags
    // in it for rich text.
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
    heading->setBuddy(charactersList_);
    layout->addWidget(heading);
    charactersList_->setObjectName(QStringLiteral("charactersList"));
    charactersList_->setAccessibleName(tr("Characters to add"));
    // A full roster's worth is shown as fast as a few.
    charactersList_->setUniformItemSizes(true);
    // One item for each character, in the offer's order: chosen() takes a row number as an index
    // into offer_.characters, so the list must not be sorted or filtered.
    for (const Carried& character : offer_.characters) {
        auto* item = new QListWidgetItem(carriedText(character), charactersList_);
        if (ticks_) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // The check state is what makes the box appear; an Import's rows have none.
            item->setCheckState(Qt::Checked);
        }
    }
    layout->addWidget(charactersList_);
    problemsList_->setObjectName(QStringLiteral("problemsList"));
    problemsList_->setAccessibleName(tr("Lines not added"));
    problemsList_->setUniformItemSizes(true);
    problemsList_->addItems(offer_.problems);
    auto* problemsHeading
        = new QLabel(tr("%n lines are not added:", nullptr, static_cast<int>(offer_.problems.size())), this);
    problemsHeading->setBuddy(problemsList_);
    layout->addWidget(problemsHeading);
    layout->addWidget(problemsList_);
    problemsHeading->setVisible(!offer_.problems.isEmpty());
    problemsList_->setVisible(!offer_.problems.isEmpty());
    auto* buttons = new QHBoxLayout;
    auto* ok = new GlyphButton(tr("Add"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    // With nothing to add the dialog still shows the problems, and only Cancel can be pressed.
    ok->setEnabled(count > 0);
    auto* cancel = new GlyphButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    // Add needs no work here: what was picked stays in the check boxes for chosen() to read.
    makeOkKind(this, ok, [] {});
    makeCancelKind(this, cancel);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    charactersList_->setCurrentRow(0);
    charactersList_->setFocus();
    resize(520, 420);
}

std::vector<Carried> CarryDialog::chosen() const
{
    // Rows without a check box report Qt::Unchecked, so the loop below would give an Import
    // nothing.
    if (!ticks_)
        return offer_.characters;
    std::vector<Carried> chosen;
    // With three characters and the second unticked, rows 0 and 2 are copied, in that order.
    for (int row = 0; row < charactersList_->count(); ++row)
        if (charactersList_->item(row)->checkState() == Qt::Checked)
            chosen.push_back(offer_.characters[static_cast<std::size_t>(row)]);
    return chosen;
}

} // namespace orvanel
