/*
 * Checks that account fields of different lengths and contents come out as sixteen characters.
 */
#include "hostui/account_display.h"

#include <gtest/gtest.h>

#include <string>

namespace marten {
namespace {

TEST(AccountDisplay, KeepsDigitsAndLettersRightAlignedAndZeroFilled) {
    struct Case { std::string field, shown; };
    // Twenty digits keep their first sixteen, and the { right after z shows where the accepted
    // letters end.
    for (const Case& c : {Case{"12-3456         ", "0000000000123456"}, Case{"0000001234567890", "0000001234567890"},
                          Case{"                ", "0000000000000000"}, Case{"AB 12/z{|}~", "00000000000AB12z"},
                          Case{"12345678901234567890", "1234567890123456"}}) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(AccountDisplayForm(c.field), c.shown);
    }
}

}  // namespace
}  // namespace marten
