/*
 * Checks that a default-constructed Region has an align of 12.
 */
#include "box/Box.h"
#include <gtest/gtest.h>
TEST(Placeholder, Builds) { EXPECT_EQ(Region().align, 12); }
