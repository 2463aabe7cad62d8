// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "session/store/StoreError.h"

#include <QCoreApplication>
#include <cstring>

namespace orvanel::store {

namespace {

// This unit's texts, in a translation context of their own.
class Words {
    // Gives Words a static tr() that looks texts up under "StoreError". The other sentences name
    // the context "SessionStore" themselves, and a text moved between the two loses its
    // translation.
    Q_DECLARE_TR_FUNCTIONS(StoreError)
};

// What the user reads for each reason: the one place a reason is worded.
QString sentence(StoreError::Reason reason)
{
    using Reason = StoreError::Reason;
    switch (reason) {
    case Reason::Damaged:
        return QCoreApplication::translate("SessionStore", "it is damaged");
    case Reason::CutShort:
        return QCoreApplication::translate("SessionStore", "it is cut short");
    case Reason::CutShortOrDamaged:
        return QCoreApplication::translate("SessionStore", "it is cut short or damaged");
    case Reason::NotAJournal:
        return QCoreApplication::translate("SessionStore", "it is not a session journal");
    case Reason::OtherVersion:
        return QCoreApplication::translate("SessionStore", "it was written by another version of Orvanel");
    case Reason::LogDamaged:
        return QCoreApplication::translate("SessionStore", "its combat log is damaged");
    case Reason::NotARegularFile:
        return Words::tr("It is not a regular file");
    case Reason::BlockDamaged:
        return QCoreApplication::translate("SessionStore", "a block of lines is damaged");
    case Reason::LineIdTaken:
        return QCoreApplication::translate("SessionStore", "a line's id is taken");
    // These two have no fixed sentence. They leave the switch for the empty string below, so their
    // text has to come through the two-argument constructor, as ofSystem() and of() pass it.
    case Reason::System:
    case Reason::Database:
        break;
    }
    return {};
}

} // namespace

StoreError::StoreError(Reason reason)
    : StoreError(reason, sentence(reason))
{ }

StoreError::StoreError(Reason reason, const QString& text)
    : FileError(text)
    , why_(reason)
{ }

StoreError StoreError::ofSystem(int error)
{
    // strerror may reuse its buffer on the next call, so the message is turned into a QString at
    // once. Its bytes are in the locale's encoding, hence fromLocal8Bit.
    return StoreError(Reason::System, QString::fromLocal8Bit(std::strerror(error)));
}

StoreError StoreError::of(const DatabaseError& error)
{
    // The first two kinds are put in the store's own words. Damaged does not tell a short file
    // from a spoilt one, so the reason names both. Other keeps the database's own text.
    switch (error.kind()) {
    case DatabaseError::Kind::NotADatabase:
        return StoreError(Reason::NotAJournal);
    case DatabaseError::Kind::Damaged:
        return StoreError(Reason::CutShortOrDamaged);
    case DatabaseError::Kind::Other:
        break;
    }
    return StoreError(Reason::Database, error.text());
}

} // namespace orvanel::store
