#pragma once

#include <gtest/gtest.h>

#include <string>

// The text with the first `from` replaced by `to`: how tests break one thing in a good file. A
// `from` that is not there fails the test instead of leaving the file unbroken.
inline std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}
