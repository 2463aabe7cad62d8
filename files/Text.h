// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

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
QString ToQString(std::string_view bytes);

// Nothing when a character has no place in the code page.
std::optional<std::string> FromQString(const QString& text);

bool Representable(QChar c);

} // namespace orvanel
