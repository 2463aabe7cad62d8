// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/Failure.h"

#include <QString>

namespace orvanel {

// The user's words for a failure: a core failure's wording translated in
// the context "Failure", its arguments and count put in; a failure of a
// text of its own, that text.
QString failureText(const Failure& failure);

} // namespace orvanel
