// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <gtest/gtest.h>
#include <string>

// The statement must throw exactly this failure type with this message.
#define EXPECT_THROW_MSG(statement, type, message)                                                                     \
    do {                                                                                                               \
        try {                                                                                                          \
            statement;                                                                                                 \
            ADD_FAILURE() << #statement " threw nothing";                                                              \
        } catch (const type& e) {                                                                                      \
            EXPECT_EQ(std::string(e.what()), std::string(message));                                                    \
        } catch (...) {                                                                                                \
            ADD_FAILURE() << #statement " threw something other than " #type;                                          \
        }                                                                                                              \
    } while (false)

// The same, where the message need only contain this text (a path, say).
#define EXPECT_THROW_MSG_HAS(statement, type, part)                                                                    \
    do {                                                                                                               \
        try {                                                                                                          \
            statement;                                                                                                 \
            ADD_FAILURE() << #statement " threw nothing";                                                              \
        } catch (const type& e) {                                                                                      \
            EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();                                \
        } catch (...) {                                                                                                \
            ADD_FAILURE() << #statement " threw something other than " #type;                                          \
        }                                                                                                              \
    } while (false)
