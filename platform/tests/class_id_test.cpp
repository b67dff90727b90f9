/*
 * Checks that a class id prints in upper case with braces whatever form it was parsed from, and
 * that malformed text gives no id.
 */
#include "platform/automation/class_id.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

TEST(ClassId, RoundTripsItsTextForm) {
    auto id = ClassId::parse("{5e0b7c31-8a2d-4f6e-9b13-7d4c2a9e1f60}");
    ASSERT_TRUE(id);
    EXPECT_EQ(id->toString(), "{5E0B7C31-8A2D-4F6E-9B13-7D4C2A9E1F60}");
    EXPECT_EQ(ClassId::parse("5E0B7C31-8A2D-4F6E-9B13-7D4C2A9E1F60"), id);
}

TEST(ClassId, RefusesMalformedText) {
    // Refused here are empty text, a last group one digit short, the non-hex digit G, a plus for a
    // hyphen, and round brackets.
    for (const char* bad : {"", "{5E0B7C31-8A2D-4F6E-9B13-7D4C2A9E1F6}", "{5E0B7C31-8A2D-4F6E-9B13-7D4C2A9E1F6G}",
                            "{5E0B7C31+8A2D-4F6E-9B13-7D4C2A9E1F60}", "(5E0B7C31-8A2D-4F6E-9B13-7D4C2A9E1F60)"})
        EXPECT_FALSE(ClassId::parse(bad)) << bad;
}

}  // namespace
}  // namespace plat
