// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "session/RosterEdits.h"
#include "ui/controls/Look.h"

#include <QList>
#include <cstdint>

class QLineEdit;

namespace orvanel {

class Announcer;
class NameListView;
class RosterModel;
class Session;

// The Edit Characters dialog. Entry i of its name list is the name of roster
// line i; every operation goes by the selected index in both.
class EditCharactersDialog : public CentredDialog {
    Q_OBJECT

public:
    explicit EditCharactersDialog(Session& session, QWidget* parent = nullptr);

    // Make Edit in the editor: the selected character becomes this one.
    void applyEdit(const QString& name, std::int32_t speed, std::int32_t dexterity);

signals:
    // Edit was pressed on a selected character: it is to be edited.
    void editRequested(const QString& name, std::int32_t speed, std::int32_t dexterity);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillList();
    // Tells a screen reader what a change did, without moving the focus.
    void announce(const QString& sentence);
    void showSelected();
    void deleteCharacter();
    void editCharacter();

    Session& session_;
    RosterModel* rosterModel_;
    NameListView* nameList_;
    QLineEdit* speedDisplay_;
    QLineEdit* dexterityDisplay_;
    QList<QWidget*> controls_; // those that tell a change to a screen reader
    Announcer* announcer_;
};

} // namespace orvanel
