#include <gtest/gtest.h>
TEST(Log, A) {}
TEST(Log, B) {}
