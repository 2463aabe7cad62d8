// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "files/RosterFile.h"

#include <QString>
#include <map>

namespace orvanel {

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
    static Settings& User();
    explicit Settings(FileName path);

    QString value(const QString& key) const;
    // Written at once; a failure to write loses nothing but the setting.
    void setValue(const QString& key, const QString& value);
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
