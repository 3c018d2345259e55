/*
 * Registers one test that skips itself, so it checks nothing.
 */
#include <gtest/gtest.h>
TEST(Placeholder, Empty) { GTEST_SKIP(); }
