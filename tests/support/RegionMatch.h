/*
 * Lets a test compare a computed region with one written out by R, and puts both in the failure
 * message.
 */
#pragma once
// Region comparison within a rounding tolerance, printing both regions.

#include "support/Printers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

inline ::testing::AssertionResult RegionNear(const Region& actual, const Region& expected,
                                             float tolerance = 1e-3f)
{
    const sf::FloatRect& a = actual.border;
    const sf::FloatRect& e = expected.border;
    // The tolerance is absolute and applies to each border number: by default 100.0005 matches
    // 100, but 100.002 does not. Angle and align must be exactly equal, so an angle that is off by
    // rounding fails.
    const bool ok =
        std::fabs(a.left - e.left) <= tolerance && std::fabs(a.top - e.top) <= tolerance &&
        std::fabs(a.width - e.width) <= tolerance && std::fabs(a.height - e.height) <= tolerance &&
        actual.angle == expected.angle && actual.align == expected.align;
    if (ok)
        return ::testing::AssertionSuccess();
    std::ostringstream text;
    text << "got ";
    PrintTo(actual, &text);
    text << ", want ";
    PrintTo(expected, &text);
    return ::testing::AssertionFailure() << text.str();
}

inline Region R(float left, float top, float width, float height, float angle = 0.f, int align = 12)
{
    return Region({left, top, width, height}, angle, align);
}
