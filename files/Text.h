// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/Failure.h"

#include <QString>
#include <optional>
#include <string>
#include <string_view>

class QChar;

namespace orvanel {

// The one crossing between roster text (Windows-1252 bytes) and the text the
// windows show. Every byte decodes to one character and encodes back to the
// same byte; the five bytes the code page leaves open map to the control
// characters of the same number.
QString toQString(std::string_view bytes);

// Nothing when a character has no place in the code page.
std::optional<std::string> fromQString(const QString& text);

bool representable(QChar c);

// A name that holds what a roster line cannot carry: a character the code
// page lacks, or a control character (invisible in a name; a roster file
// reads CR and Ctrl-Z as the end of a line or of the data). Its text is the
// word the Name box says, which may name a character outside the code page.
class NameError : public Failure {
public:
    explicit NameError(const QString& text);
    const QString& text() const { return text_; }

private:
    QString text_;
};

// Whether a roster name may hold the character: one of the code page's,
// and no control character (the five bytes the code page leaves open stand
// for control characters).
bool nameCharacter(QChar c);

// What the Name box says of a character it refuses, without a full stop:
// "A roster name cannot hold control characters".
QString nameRefusal(QChar c);

// The name as roster text. Throws NameError, saying why, at the first
// character a name may not hold, so that none passes as another or none.
// A character the held name has (the name as it was) may stay: what a
// roster file gave is kept.
std::string rosterNameOf(const QString& name, const QString& held = QString());

// Whether a name may hold the character, given the name it had.
bool nameKeeps(QChar c, const QString& held);

// Throws NameError when the roster text holds a byte a name may not hold
// (typing's rule, bar the bytes held, the name as it was); a note (what)
// is told so in its own words.
enum class NameUse { Name, Note };
void checkRosterName(std::string_view name, NameUse what = NameUse::Name, std::string_view held = {});

} // namespace orvanel
