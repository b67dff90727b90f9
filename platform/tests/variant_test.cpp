/*
 * Checks how a Variant converts to another type, and how one that refers to a variable reads
 * through it. A table drives the conversions: each row is run as a test of its own by a fixture
 * that first sets up a temporary settings directory, so that results do not depend on the user's
 * regional settings. Each row tests both the returned status and the output value, which a failed
 * conversion must leave alone.
 */
#include "platform/automation/variant.h"

#include "temp_windows_dir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>

namespace plat {
namespace {

// One row of the table. `what` serves both as the failure message and as the source of the test's
// name; `expected` is compared only when status is Ok, so failing rows leave it as {}.
struct ConversionCase {
    const char* what;
    Variant from;
    VarType to;
    Status status;
    Variant expected;
};

class VariantConversion : public ::testing::TestWithParam<ConversionCase> {
protected:
    // A member, so it is in place before the test body runs and lasts until after it. Rows such as
    // "1,234.5" and "12/22/26" are read by regional rules.
    testing::TempWindowsDir windows;   // en-US regional settings
};

TEST_P(VariantConversion, ConvertsAsAutomationDoes) {
    const ConversionCase& c = GetParam();
    // No row expects 12345, so the value shows both a failure that wrote something and a success
    // that wrote nothing.
    Variant out(std::int32_t{12345});   // untouched on failure
    EXPECT_EQ(c.from.changeType(c.to, out), c.status) << c.what;
    if (c.status == Status::Ok) EXPECT_EQ(out, c.expected) << c.what;
    else EXPECT_EQ(out, Variant(std::int32_t{12345})) << c.what;
}

// Currency counts ten-thousandths: 25000 units are 2.5, which rounds to the even 2 just as the
// double does, and 12345678 units print as 1234.5678. TRUE is -1, so 5 becomes -1 and not 1. An
// empty Variant converts to 0 or to empty text, but an empty string is no number and gives
// TypeMismatch. Overflow is for numbers out of the target's range, such as 40000 for a short whose
// maximum is 32767.
INSTANTIATE_TEST_SUITE_P(
    Table, VariantConversion,
    ::testing::Values(
        ConversionCase{"long to short", Variant(std::int32_t{-300}), VarType::Short, Status::Ok, Variant(std::int16_t{-300})},
        ConversionCase{"long too big for short", Variant(std::int32_t{40000}), VarType::Short, Status::Overflow, {}},
        ConversionCase{"digits to long", Variant::fromAnsi(" 42 "), VarType::Long, Status::Ok, Variant(std::int32_t{42})},
        ConversionCase{"digits to short", Variant::fromAnsi("-7"), VarType::Short, Status::Ok, Variant(std::int16_t{-7})},
        ConversionCase{"letters to long", Variant::fromAnsi("12abc"), VarType::Long, Status::TypeMismatch, {}},
        ConversionCase{"empty text to long", Variant::fromAnsi(""), VarType::Long, Status::TypeMismatch, {}},
        ConversionCase{"double rounds half to even", Variant(2.5), VarType::Long, Status::Ok, Variant(std::int32_t{2})},
        ConversionCase{"double rounds half to even up", Variant(3.5), VarType::Short, Status::Ok, Variant(std::int16_t{4})},
        ConversionCase{"NaN to long", Variant(std::nan("")), VarType::Long, Status::Overflow, {}},
        ConversionCase{"currency rounds to long", Variant(Currency::fromUnits(25000)), VarType::Long, Status::Ok, Variant(std::int32_t{2})},
        ConversionCase{"non-zero to BOOL is TRUE", Variant(std::int32_t{5}), VarType::Bool, Status::Ok, Variant(Bool{-1})},
        ConversionCase{"zero to BOOL", Variant(std::int16_t{0}), VarType::Bool, Status::Ok, Variant(Bool{0})},
        ConversionCase{"text true to BOOL", Variant::fromAnsi("True"), VarType::Bool, Status::Ok, Variant(Bool{-1})},
        ConversionCase{"text garbage to BOOL", Variant::fromAnsi("maybe"), VarType::Bool, Status::TypeMismatch, {}},
        ConversionCase{"BOOL TRUE to long", Variant(Bool{-1}), VarType::Long, Status::Ok, Variant(std::int32_t{-1})},
        ConversionCase{"text to currency", Variant::fromAnsi("-1234.56"), VarType::Currency, Status::Ok, Variant(Currency::fromUnits(-12345600))},
        ConversionCase{"grouped text to currency", Variant::fromAnsi("1,234.5"), VarType::Currency, Status::Ok, Variant(Currency::fromUnits(12345000))},
        ConversionCase{"long to currency", Variant(std::int32_t{7}), VarType::Currency, Status::Ok, Variant(Currency::fromUnits(70000))},
        ConversionCase{"huge double to currency", Variant(1e300), VarType::Currency, Status::Overflow, {}},
        ConversionCase{"ISO text to date", Variant::fromAnsi("2026-12-22"), VarType::Date, Status::Ok, Variant(*Date::fromCivil(2026, 12, 22))},
        ConversionCase{"locale text to date", Variant::fromAnsi("12/22/26"), VarType::Date, Status::Ok, Variant(*Date::fromCivil(2026, 12, 22))},
        ConversionCase{"double to date", Variant(1.5), VarType::Date, Status::Ok, Variant(Date{1.5})},
        ConversionCase{"date out of range", Variant(1e9), VarType::Date, Status::Overflow, {}},
        ConversionCase{"long to text", Variant(std::int32_t{-12}), VarType::String, Status::Ok, Variant::fromAnsi("-12")},
        ConversionCase{"currency to text", Variant(Currency::fromUnits(12345678)), VarType::String, Status::Ok, Variant::fromAnsi("1234.5678")},
        ConversionCase{"empty to long", Variant(), VarType::Long, Status::Ok, Variant(std::int32_t{0})},
        ConversionCase{"empty to text", Variant(), VarType::String, Status::Ok, Variant::fromAnsi("")},
        ConversionCase{"address to long", Variant(Address{nullptr}), VarType::Long, Status::TypeMismatch, {}},
        ConversionCase{"object to text", Variant(DispatchPtr()), VarType::String, Status::TypeMismatch, {}}),
    [](const ::testing::TestParamInfo<ConversionCase>& info) {
        // Test names may hold only letters, digits and underscores and must be unique, so "NaN to
        // long" becomes NaN_to_long. Two descriptions that differ only in punctuation would clash.
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// These Variants hold the address of a local variable, so the variable has to outlive them.
TEST(Variant, ByReferenceReadsThrough) {
    std::int16_t s = 9;
    AutoString text = AutoString::fromAnsi("17");
    Variant out;
    ASSERT_EQ(Variant(&s).changeType(VarType::Long, out), Status::Ok);
    EXPECT_EQ(out, Variant(std::int32_t{9}));
    // Two steps in one call: the reference is followed to the text, and the text is then parsed as
    // a number.
    ASSERT_EQ(Variant(&text).changeType(VarType::Short, out), Status::Ok);
    EXPECT_EQ(out, Variant(std::int16_t{17}));
    // type() reports the reference itself, not the type of the value behind it.
    EXPECT_EQ(Variant(&s).type(), VarType::ShortRef);
    // A null reference is not followed but reads as Empty.
    EXPECT_EQ(Variant(static_cast<std::int16_t*>(nullptr)).dereferenced().type(), VarType::Empty);
}

}  // namespace
}  // namespace plat
