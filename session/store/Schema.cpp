// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "session/store/Schema.h"

#include "session/SessionStore.h"

namespace orvanel::store {

// Keeps the SQL that defines a session database and joins it into the scripts that make one.
// Reader runs these statements in an empty in-memory database and compares the resulting
// sqlite_master rows with the file's, so even a changed space here makes existing files of this
// version refused. The CHECK holds session to one row. An INTEGER PRIMARY KEY is the table's
// rowid, while note and counter, WITHOUT ROWID, are stored by line and seq. The scripts take their
// tables from kSchema alone, so a new file gets this version's layout.
const char* const kSchema[8] = {
    ("CREATE TABLE session(id INTEGER PRIMARY KEY CHECK(id = 1), written INTEGER NOT NULL, clean INTEGER NOT NULL, "
     "saved INTEGER NOT NULL, file BLOB NOT NULL, phase INTEGER NOT NULL, turn INTEGER NOT NULL, "
     "showing_previous INTEGER NOT NULL, order_id INTEGER NOT NULL, previous_id INTEGER NOT NULL, "
     "combat BLOB NOT NULL, sum INTEGER NOT NULL) STRICT"),
    ("CREATE TABLE line_block(block INTEGER PRIMARY KEY, lines BLOB NOT NULL, sum INTEGER NOT NULL) STRICT"),
    ("CREATE TABLE combatant(line INTEGER PRIMARY KEY, acted INTEGER NOT NULL, holding INTEGER NOT NULL, "
     "aborted INTEGER NOT NULL, recovering INTEGER NOT NULL, out INTEGER NOT NULL, hidden INTEGER NOT NULL, "
     "counters_shown INTEGER NOT NULL, notes_shown INTEGER NOT NULL, pending TEXT NOT NULL, "
     "sum INTEGER NOT NULL) STRICT"),
    ("CREATE TABLE note(line INTEGER NOT NULL, seq INTEGER NOT NULL, text BLOB NOT NULL, "
     "phases_left INTEGER NOT NULL, ended INTEGER NOT NULL, sum INTEGER NOT NULL, PRIMARY KEY(line, seq)) STRICT, "
     "WITHOUT ROWID"),
    ("CREATE TABLE counter(line INTEGER NOT NULL, seq INTEGER NOT NULL, name BLOB NOT NULL, "
     "value INTEGER NOT NULL, maximum INTEGER NOT NULL, recovery INTEGER NOT NULL, out_at_zero INTEGER NOT NULL, "
     "sum INTEGER NOT NULL, PRIMARY KEY(line, seq)) STRICT, WITHOUT ROWID"),
    ("CREATE TABLE turn_order(id INTEGER PRIMARY KEY, lines BLOB, names BLOB, sum INTEGER NOT NULL) STRICT"),
    ("CREATE TABLE phase_record(phase INTEGER PRIMARY KEY, order_id INTEGER, lines BLOB, deeds BLOB NOT NULL, "
     "sum INTEGER NOT NULL) STRICT"),
    ("CREATE TABLE log_entry(seq INTEGER PRIMARY KEY, turn INTEGER NOT NULL, phase INTEGER NOT NULL, "
     "time INTEGER NOT NULL, source INTEGER NOT NULL, hidden INTEGER NOT NULL, text BLOB NOT NULL, "
     "sum INTEGER NOT NULL) STRICT"),
};

// Kept letter for letter for the same comparison, and used by neither script. It has no log_entry,
// hence seven statements, and its session has no combat or sum column: Reader selects x'' and 0 in
// their place.
const char* const kSchemaBefore[7] = {
    ("CREATE TABLE session(id INTEGER PRIMARY KEY CHECK(id = 1), written INTEGER NOT NULL, clean INTEGER NOT NULL, "
     "saved INTEGER NOT NULL, file BLOB NOT NULL, phase INTEGER NOT NULL, turn INTEGER NOT NULL, "
     "showing_previous INTEGER NOT NULL, order_id INTEGER NOT NULL, previous_id INTEGER NOT NULL) STRICT"),
    ("CREATE TABLE line_block(block INTEGER PRIMARY KEY, lines BLOB NOT NULL, sum INTEGER NOT NULL) STRICT"),
    ("CREATE TABLE combatant(line INTEGER PRIMARY KEY, acted INTEGER NOT NULL, holding INTEGER NOT NULL, "
     "aborted INTEGER NOT NULL, recovering INTEGER NOT NULL, out INTEGER NOT NULL, hidden INTEGER NOT NULL, "
     "pending TEXT NOT NULL) STRICT"),
    ("CREATE TABLE note(line INTEGER NOT NULL, seq INTEGER NOT NULL, text BLOB NOT NULL, "
     "phases_left INTEGER NOT NULL, ended INTEGER NOT NULL, PRIMARY KEY(line, seq)) STRICT, WITHOUT ROWID"),
    ("CREATE TABLE counter(line INTEGER NOT NULL, seq INTEGER NOT NULL, name BLOB NOT NULL, "
     "value INTEGER NOT NULL, maximum INTEGER NOT NULL, recovery INTEGER NOT NULL, out_at_zero INTEGER NOT NULL, "
     "PRIMARY KEY(line, seq)) STRICT, WITHOUT ROWID"),
    ("CREATE TABLE turn_order(id INTEGER PRIMARY KEY, lines BLOB, names BLOB) STRICT"),
    ("CREATE TABLE phase_record(phase INTEGER PRIMARY KEY, order_id INTEGER, lines BLOB, deeds BLOB NOT NULL) "
     "STRICT"),
};

const std::string& makeScript()
{
    // One script: a file new to us has no table to drop.
    static const std::string script = [] {
        std::string sql;
        // The statements carry no semicolon of their own, so one is added to each. They have no IF
        // NOT EXISTS either: run where one of the tables is already there, the script fails.
        for (const char* create : kSchema)
            sql += std::string(create) + ";\n";
        sql += "PRAGMA application_id=" + std::to_string(kApplicationId) + ";\n";
        sql += "PRAGMA user_version=" + std::to_string(kStoreVersion) + ";\n";
        return sql;
    }();
    return script;
}

const std::string& dropAndMakeScript()
{
    static const std::string script = [] {
        std::string sql;
        // IF EXISTS, as a database holds only the tables of the version that made it: one made
        // from kSchema has no "line".
        for (const char* table : kTables)
            sql += std::string("DROP TABLE IF EXISTS ") + table + ";\n";
        // The drops come first, since the CREATE statements fail on a name still in use.
        return sql + makeScript();
    }();
    return script;
}

} // namespace orvanel::store
