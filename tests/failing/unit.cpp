// A unit test program with one case that fails and one that passes, for
// check.py: ctest must report the first as failed, whatever the unit tests'
// properties are.
#include <gtest/gtest.h>

TEST(Failing, Fails) { EXPECT_EQ(1 + 1, 3) << "this case fails on purpose"; }

TEST(Failing, Passes) { EXPECT_EQ(1 + 1, 2); }
