// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "files/RosterFile.h"

#include <QString>
#include <map>

namespace orvanel {

// Each value the program keeps, under a key of its own in the file.
enum class Setting {
    LastFolder, // the folder of the last roster or combat file
    TurnChartGeometry, // where the Turn Chart stood: "x,y,width,height"
    BoardZoom, // the Turn Chart's zoom step
    PlayersViewZoom, // the Players' View's zoom step
    PlayersViewScreen, // the screen the Players' View was put on, by name
    PlayersViewFullScreen, // "1" while the Players' View was left full screen
};

// The few values the program keeps from one run to the next (the last
// folder, where a window stood), in one small file of its own. It is read
// only when it is a regular file of a sane size, without blocking, and
// written only in a regular file's place, through the save's checked path:
// a pipe, a device, a link or a huge file there is ignored and never
// written to, and the program runs with no settings.
class Settings {
public:
    static constexpr std::size_t kMaxBytes = std::size_t{64} * 1024;

    // The user's settings file, read on first use.
    static Settings& user();
    explicit Settings(FileName path);

    QString value(Setting setting) const { return value(keyOf(setting)); }
    void setValue(Setting setting, const QString& value) { setValue(keyOf(setting), value); }

    // The same by the key as the file spells it.
    QString value(const QString& key) const;
    // Written at once; a failure to write loses nothing but the setting.
    void setValue(const QString& key, const QString& value);
    static QString keyOf(Setting setting);
    // Whether the file can be used: false when something else is there.
    bool usable() const { return usable_; }

private:
    void read();
    void write();

    FileName path_;
    bool usable_ = true;
    std::map<QString, QString> values_;
};

} // namespace orvanel
