// CHostTarget through its automation interface: each call goes by DISPID
// with automation arguments, as the teller application makes it, and the
// record is then read where the automation interface cannot show it.
#include "host_target.h"

#include "host_module_root.h"
#include "record_conversions.h"
#include "test_workstation.h"

#include "platform/base/clock.h"
#include "platform/config/profile.h"

#include "platform/headless/headless_desktop.h"

#include "platform/headless/ui_script.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include <functional>
#include <string>
#include <vector>

namespace marten {
namespace {

// Taking the array by reference lets the compiler supply its declared width. The copy therefore
// holds the whole field, with its NULs and whatever lies behind them, which a plain pointer would
// lose.
template <std::size_t N>
std::string bytes(const char (&field)[N]) {
    return std::string(field, N);
}

plat::Variant text(const char* s) { return plat::Variant::fromAnsi(s); }
// Units are ten-thousandths: 10000 is 1.00, and 12345678 is 1234.5678.
plat::Variant amount(std::int64_t units) { return plat::Variant(plat::Currency::fromUnits(units)); }

// Calls here go by member name through plat::invokeByName. The target is new for each test, while
// the record and the callbacks are the module's and are shared by all tests.
class HostTargetTest : public ::testing::Test {
protected:
    HostTargetTest() { (void)testing::Workstation(); }
    // Many expected values below rest on this reset: bytes a setter leaves alone must still hold
    // the '0' that InitHost put there.
    void SetUp() override { ASSERT_EQ(call("InitHost"), plat::Status::Ok); }
    // Some tests store the address of a local or of a test routine as a callback; none of these
    // may stay behind in the shared application.
    void TearDown() override { testing::Module().App().Callbacks().Clear(); }

    template <class... A>
    plat::Status call(std::string_view member, A... args) {
        // Each argument becomes a variant of its own C++ type, and no conversion is made here. An
        // int32 therefore reaches the target as an int32, which lets the tests see how automation
        // converts or refuses it.
        std::vector<plat::Variant> list{plat::Variant(args)...};
        // Cleared so that an answer left by an earlier call cannot satisfy a check.
        result = plat::Variant();
        return plat::invokeByName(*target, member, plat::InvokeKind::Method, list, &result, &error);
    }

    // Gives a recognisable text when the answer is of another type, so a wrong type fails the
    // comparison and is readable in the output.
    std::string resultText() const {
        const plat::AutoString* s = result.get<plat::AutoString>();
        return s ? s->toAnsi() : "<not a string>";
    }

    TranRecord& rec() { return testing::Module().Engine().Record(); }

    plat::DispatchPtr target{testing::Module().NewHostTarget()};
    plat::Variant result;
    plat::ErrorInfo error;
};

// The size and a few positions spread over the table are checked together: a member put in or
// taken out shifts all that follow, and one added at the end changes the count.
TEST_F(HostTargetTest, HasTheHundredAndFourMembersInTheirOrder) {
    ASSERT_EQ(target->members().size(), 104u);
    EXPECT_EQ(target->dispIdOf("Verbosity"), 1);
    EXPECT_EQ(target->dispIdOf("Post"), 19);
    EXPECT_EQ(target->dispIdOf("SetCommandID"), 48);
    EXPECT_EQ(target->dispIdOf("SetAccount"), 66);
    EXPECT_EQ(target->dispIdOf("GetLastMessage"), 73);
    EXPECT_EQ(target->dispIdOf("GetTaxID"), 90);
    EXPECT_EQ(target->dispIdOf("SetSunPoster"), 104);
    // SetCallback takes an address and then a short index. The calls in this file depend on that
    // order.
    const plat::MemberInfo* cb = target->member(75);
    EXPECT_EQ(cb->params, (std::vector<plat::VarType>{plat::VarType::LongRef, plat::VarType::Short}));
}

// One call with one argument, and what it must leave behind. The field is given twice, by its
// layout name so it can be left out of the comparison, and by a function that reads it.
struct SetterCase {
    const char* member;
    plat::Variant arg;
    std::string_view fieldName;   // the one field of the record it may write
    std::function<std::string(TranRecord&)> field;
    std::string expected;
};

// Every field of the record's layout as bytes, but the one named.
std::vector<std::string> otherFields(const TranRecord& r, std::string_view except) {
    std::vector<std::string> out;
    // Leaves the named field out, so the lists taken before and after a correct call are equal.
    for (const FieldLayout& f : kTranRecordLayout.fields)
        if (f.name != except) out.emplace_back(reinterpret_cast<const char*>(&r) + f.offset, f.width);
    return out;
}

// Each case runs as a test of its own and so starts from a record fresh from InitHost.
class Setters : public HostTargetTest, public ::testing::WithParamInterface<SetterCase> {};

TEST_P(Setters, StoreTheirConversion) {
    const SetterCase& c = GetParam();
    // Has to be taken before the call, as a copy, because the call changes the record in place.
    const std::vector<std::string> before = otherFields(rec(), c.fieldName);
    ASSERT_EQ(call(c.member, c.arg), plat::Status::Ok) << error.description;
    EXPECT_EQ(c.field(rec()), c.expected) << c.member;
    EXPECT_EQ(otherFields(rec(), c.fieldName), before) << c.member << " wrote outside " << c.fieldName;
}

// The test framework needs names that are unique within a suite, and a member may have several
// cases: the five of SetTranAmt become SetTranAmt_0 to SetTranAmt_4.
std::string SetterName(const ::testing::TestParamInfo<SetterCase>& info) {
    return std::string(info.param.member) + "_" + std::to_string(info.index);
}

// These macros expand to two initialisers, the layout name and the reader, so both always mean the
// same field. This one compares the full width, fill and terminator included.
#define FIELD(f) #f, [](TranRecord& r) { return bytes(r.f); }
// Stops at the first NUL, or at the field's width if there is none. What lies behind the NUL is
// not checked.
#define TEXT(f) #f, [](TranRecord& r) { return std::string(r.f, strnlen(r.f, sizeof r.f)); }
// Narrows the field's value to a single char, so for a wider field only the low byte is compared.
#define BYTE(f) #f, [](TranRecord& r) { return std::string(1, r.f); }
using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    Amounts, Setters,
    ::testing::Values(SetterCase{"SetTranAmt", amount(12345678), FIELD(szTranAmt), "000000123456\0"s},
                      SetterCase{"SetTranAmt", amount(0), FIELD(szTranAmt), "000000000000\0"s},
                      SetterCase{"SetTranAmt", amount(-12345600), FIELD(szTranAmt), "00000-123456\0"s},
                      SetterCase{"SetTranAmt", amount(100000000000000), FIELD(szTranAmt), "100000000000\0"s},
                      SetterCase{"SetTranAmt", text("12.5"), FIELD(szTranAmt), "000000001250\0"s},
                      SetterCase{"SetFdStampAmt", amount(10000), FIELD(szFdStampAmt), "000000000100\0"s},
                      SetterCase{"SetPbBalance", amount(-100), FIELD(szPbBalance), "00000000-001\0"s}), SetterName);

// A command ID has five places, the sign included, so -32768 loses its last digit. Hold days are
// read from the leading digits and capped at 99, with no cap below zero. "5" ends with a NUL, and
// the last byte keeps the '0' from InitHost. A sequence that is no number gives zeros, and one too
// long keeps its first four digits. 258 is 0x102, of which the low byte is 2.
INSTANTIATE_TEST_SUITE_P(
    Numbers, Setters,
    ::testing::Values(SetterCase{"SetCommandID", plat::Variant(std::int16_t{7}), FIELD(szCommandID), "00007\0"s},
                      SetterCase{"SetCommandID", plat::Variant(std::int16_t{-5}), FIELD(szCommandID), "-0005\0"s},
                      SetterCase{"SetCommandID", plat::Variant(std::int16_t{-32768}), FIELD(szCommandID), "-3276\0"s},
                      SetterCase{"SetSplitCode", plat::Variant(std::int16_t{1}), BYTE(chSplitCode), "S"},
                      SetterCase{"SetSplitCode", plat::Variant(std::int16_t{2}), BYTE(chSplitCode), "s"},
                      SetterCase{"SetSplitCode", plat::Variant(std::int16_t{3}), BYTE(chSplitCode), " "},
                      SetterCase{"SetHoldDays", text("150"), FIELD(szHoldDays), "99\0"s},
                      SetterCase{"SetHoldDays", text("5"), FIELD(szHoldDays), "5\0"s "0"},
                      SetterCase{"SetHoldDays", text("100days"), FIELD(szHoldDays), "99\0"s},
                      SetterCase{"SetHoldDays", text("-7"), FIELD(szHoldDays), "-7\0"s},
                      SetterCase{"SetJnlSequence", text("12"), FIELD(szJnlSequence), "0012\0"s},
                      SetterCase{"SetJnlSequence", text("x"), FIELD(szJnlSequence), "0000\0"s},
                      SetterCase{"SetJnlSequence", text("123456"), FIELD(szJnlSequence), "1234\0"s},
                      SetterCase{"SetTfrToType", text("258"), BYTE(nTfrToType), "\2"s}), SetterName);

// Fields differ in how they fill and end. Check numbers are filled from the left to 14 digits.
// Most others are stored from the left and keep InitHost's '0' behind the text. "12" in the branch
// ID is followed by a NUL, but "123456" fills four places and the fifth byte stays '0', with no
// terminator. Station ID and GL description get no NUL even for short text. A reader of these
// fields must therefore go by width.
INSTANTIATE_TEST_SUITE_P(
    Texts, Setters,
    ::testing::Values(
        SetterCase{"SetCheckNum1", text("123"), FIELD(szCheckNum1), "00000000000123\0"s},
        SetterCase{"SetCheckNum1", text("12345678901234567890"), FIELD(szCheckNum1), "12345678901234\0"s},
        SetterCase{"SetCheckNum2", text(""), FIELD(szCheckNum2), "00000000000000\0"s},
        SetterCase{"SetBranchID", text("12"), FIELD(szBranchID), "12\0"s "00"},
        SetterCase{"SetBranchID", text("123456"), FIELD(szBranchID), "12340"},
        SetterCase{"SetTellerID", text("123456"), FIELD(szTellerID), "1234\0"s},
        SetterCase{"SetPassword", text("a-very-long-password"), FIELD(szPassword), "a-very-long-\0"s},
        SetterCase{"SetStationID", text("7"), FIELD(szStationID), "700"},
        SetterCase{"SetStationID", text("12345"), FIELD(szStationID), "123"},
        SetterCase{"SetTellerAuthority", text("9x"), BYTE(chTellerAuthority), "9"},
        SetterCase{"SetTellerAuthority", text(""), BYTE(chTellerAuthority), "\0"s},
        SetterCase{"SetGLDescription", text("Cash"), FIELD(szGLDescription), "Cash" + std::string(20, '0')},
        SetterCase{"SetGLDescription", text("A description longer than the field"), FIELD(szGLDescription),
                   "A description longer tha"},
        SetterCase{"SetIRACode", text("123456789012345678901234"), FIELD(szIRACode), "12345678901234567890\0"s},
        SetterCase{"SetHoldSeqNo", text("12345"), FIELD(szHoldSeqNo), "123\0"s},
        SetterCase{"SetTellerFirstName", text("Anna"), FIELD(szTellerFirstName), "Anna\0"s + std::string(16, '0')},
        SetterCase{"SetReason", text("Short"), FIELD(szReason), "Short\0"s + std::string(55, '0')},
        // Longer than any field, and cut at a NUL as the record's C strings are.
        SetterCase{"SetReason", plat::Variant::fromAnsi(std::string(58, 'x') + "\xe9\x80" + std::string(100, 'y')),
                   FIELD(szReason), std::string(58, 'x') + "\xe9\x80y"},
        SetterCase{"SetTellerID", plat::Variant::fromAnsi("12\0"s "34"), FIELD(szTellerID), "12\0"s "00"},
        SetterCase{"SetPBType", text("C"), BYTE(chPBType), "C"}), SetterName);

// The separators a teller types go before the account is cut to 16 digits,
// so a formatted 16-digit account keeps all of them.
INSTANTIATE_TEST_SUITE_P(
    Accounts, Setters,
    ::testing::Values(
        SetterCase{"SetAccount", text("12-345 67"), FIELD(szAccount), "0000000001234567\0"s},
        SetterCase{"SetAccount", text("12345678901234567890"), FIELD(szAccount), "1234567890123456\0"s},
        SetterCase{"SetAccount", text("1234-5678-9012-3456"), FIELD(szAccount), "1234567890123456\0"s},
        SetterCase{"SetAccount", text(""), FIELD(szAccount), "0000000000000000\0"s},
        SetterCase{"SetTransferAccount", text("9"), FIELD(szTransferAccount), "0000000000000009\0"s},
        SetterCase{"SetTransferAccount", text("1234 5678 9012 3456 78"), FIELD(szTransferAccount),
                   "1234567890123456\0"s},
        SetterCase{"SetLastAccount", text("12-345 67"), TEXT(szLastAccount), "1234567"},
        SetterCase{"SetAccount", plat::Variant::fromAnsi(std::string(200, '-') + "1234567890123456789"),
                   FIELD(szAccount), "1234567890123456\0"s},
        SetterCase{"SetTransferAccount", plat::Variant::fromAnsi("1234\0"s "5678"), FIELD(szTransferAccount),
                   "0000000000001234\0"s},
        SetterCase{"SetLastAccount", text("1234-5678-9012-3456"), TEXT(szLastAccount), "1234567890123456"}),
    SetterName);

// Dates are stored as month, day and two-digit year, so 22 December 2026 is "122226"; the last
// book date alone has four digits for the year. 30 December 1899 is day zero of automation dates,
// which leaves only the time for SetTime. Flags are not stored alike: true is -1 in nBookType but
// 1 in bDayTimeProcessor. 0x40008 is 262152, too large for 16 bits, so a cut to a short would
// show.
INSTANTIATE_TEST_SUITE_P(
    DatesAndFlags, Setters,
    ::testing::Values(
        SetterCase{"SetDate", plat::Variant(*plat::Date::fromCivil(2026, 12, 22)), FIELD(szDate), "122226\0"s},
        SetterCase{"SetEffDate", text("2001-02-03"), FIELD(szEffDate), "020301\0"s},
        SetterCase{"SetTime", plat::Variant(*plat::Date::fromCivil(1899, 12, 30, 14, 5, 9)), FIELD(szTime), "140509\0"s},
        SetterCase{"SetPBLastBookDate", plat::Variant(*plat::Date::fromCivil(1999, 7, 4)), FIELD(szPBLastBookDate),
                   "07041999\0"s},
        SetterCase{"SetBookType", plat::Variant(plat::Bool::of(true)), "nBookType",
                   [](TranRecord& r) { return std::to_string(r.nBookType); }, "-1"},
        SetterCase{"SetDayTimeProcessor", plat::Variant(plat::Bool::of(true)), BYTE(bDayTimeProcessor), "\1"},
        SetterCase{"SetSatPoster", plat::Variant(std::int32_t{0}), BYTE(bSatPoster), "\0"s},
        SetterCase{"SetTransFlags", plat::Variant(std::int32_t{0x40008}), "lTransFlags",
                   [](TranRecord& r) { return std::to_string(r.lTransFlags); }, "262152"}), SetterName);

TEST_F(HostTargetTest, SetDateKeepsTheDateItselfToo) {
    plat::Date d = *plat::Date::fromCivil(2026, 12, 19);
    ASSERT_EQ(call("SetDate", d), plat::Status::Ok);
    // Checked fatally because the next line looks inside the date. The day of the week counts from
    // Sunday as 1.
    ASSERT_TRUE(rec().dtDate);
    EXPECT_EQ(rec().dtDate->toCivil().dayOfWeek, 7);   // a Saturday
}

TEST_F(HostTargetTest, ACommandIDOutsideAShortIsRefusedByAutomation) {
    // 123456 is above 32767, the largest short. The call is refused before the setter writes, so
    // the six bytes still hold InitHost's '0's.
    EXPECT_EQ(call("SetCommandID", std::int32_t{123456}), plat::Status::Overflow);
    EXPECT_EQ(bytes(rec().szCommandID), std::string(6, '0'));
}

TEST_F(HostTargetTest, WrongArgumentsAreErrorsAndChangeNothing) {
    // Text is accepted for an amount only if it reads as a number: "12.5" passes in the cases
    // above, "twelve" does not. Too few arguments are an error of their own, and none are filled
    // in.
    EXPECT_EQ(call("SetTranAmt", text("twelve")), plat::Status::TypeMismatch);
    EXPECT_EQ(call("SetTranAmt"), plat::Status::BadParameterCount);
    EXPECT_EQ(call("SetHostLogin", text("a")), plat::Status::BadParameterCount);
    EXPECT_EQ(bytes(rec().szTranAmt), std::string(13, '0'));
}

// Reading the tax ID also wipes it, so a caller has to keep the first answer. Afterwards all
// twelve bytes are NUL, not the '0' that InitHost writes.
TEST_F(HostTargetTest, TheTaxIDIsHandedOutOnce) {
    std::memcpy(rec().szTaxID, "123-45-6789", 11);
    ASSERT_EQ(call("GetTaxID"), plat::Status::Ok);
    EXPECT_EQ(resultText(), "123-45-6789");
    ASSERT_EQ(call("GetTaxID"), plat::Status::Ok);
    EXPECT_EQ(resultText(), "");
    EXPECT_EQ(bytes(rec().szTaxID), std::string(12, '\0'));
}

TEST_F(HostTargetTest, PbUpdateSetsUpdateAllOnlyForMinusOne) {
    for (auto [arg, expected] : {std::pair{-1, 1}, std::pair{0, 0}, std::pair{5, 0}}) {
        // 7 is neither of the expected values, so a call that writes nothing fails as well.
        rec().nPbUpdateAll = 7;
        ASSERT_EQ(call("PbUpdate", std::int32_t{arg}), plat::Status::Ok);
        EXPECT_EQ(rec().nPbUpdateAll, expected) << arg;
    }
}

TEST_F(HostTargetTest, FixedAnswers) {
    // The properties are called through invokeByName directly, because call() always asks for a
    // method. Setting Verbosity to 4 is accepted, yet it still reads 0 afterwards.
    std::vector<plat::Variant> four{plat::Variant(std::int16_t{4})};
    ASSERT_EQ(plat::invokeByName(*target, "Verbosity", plat::InvokeKind::PropertyPut, four, nullptr), plat::Status::Ok);
    std::vector<plat::Variant> none;
    ASSERT_EQ(plat::invokeByName(*target, "Verbosity", plat::InvokeKind::PropertyGet, none, &result), plat::Status::Ok);
    EXPECT_EQ(result, plat::Variant(std::int16_t{0}));
    ASSERT_EQ(plat::invokeByName(*target, "DiagnosticMode", plat::InvokeKind::PropertyGet, none, &result),
              plat::Status::Ok);
    EXPECT_EQ(result, plat::Variant(plat::Bool::of(true)));
    ASSERT_EQ(call("GetLastStatus"), plat::Status::Ok);
    EXPECT_EQ(result, plat::Variant(std::int32_t{0}));
    ASSERT_EQ(call("GetType"), plat::Status::Ok);
    EXPECT_EQ(resultText(), "Native Host");
    ASSERT_EQ(call("GetVersion"), plat::Status::Ok);
    EXPECT_EQ(resultText(), "Version 2,1,0,5");
    ASSERT_EQ(call("Options"), plat::Status::Ok);
    EXPECT_EQ(result, plat::Variant(plat::Bool::of(true)));
    // Indexes 0 to 3 have a length. An index on either side of that range gives 0 and is not an
    // error.
    for (auto [index, length] : {std::pair{0, 12}, std::pair{1, 16}, std::pair{2, 10}, std::pair{3, 9},
                                 std::pair{4, 0}, std::pair{-1, 0}}) {
        ASSERT_EQ(call("GetFieldLength", std::int16_t(index)), plat::Status::Ok);
        EXPECT_EQ(result, plat::Variant(std::int16_t(length))) << index;
    }
}

TEST_F(HostTargetTest, GetBalanceReadsTheHostsBalanceText) {
    struct Case {
        const char* text;
        char sign;
        std::int64_t units;
    };
    // The text holds the size and a separate byte the sign: "00001234.56" with '-' is -1234.56, or
    // -12345600 units. Text that is no number reads as zero, and the call still succeeds.
    for (const Case& c : {Case{"00001234.56", ' ', 12345600}, Case{"00001234.56", '-', -12345600},
                          Case{"000000000.00", ' ', 0}, Case{"garbage", ' ', 0}}) {
        StoreCut(rec().szBalance, c.text, 23);
        rec().chBalanceSign = c.sign;
        ASSERT_EQ(call("GetBalance"), plat::Status::Ok);
        EXPECT_EQ(result, plat::Variant(plat::Currency::fromUnits(c.units))) << c.text;
    }
    // Right after InitHost the balance is 24 '0's with no terminator.
    ASSERT_EQ(call("InitHost"), plat::Status::Ok);
    ASSERT_EQ(call("GetBalance"), plat::Status::Ok);
    EXPECT_EQ(result, plat::Variant(plat::Currency{}));
}

TEST_F(HostTargetTest, GettersReadFieldsByWidth) {
    ASSERT_EQ(call("GetCustomerName"), plat::Status::Ok);
    // After InitHost the name has no terminator, so the read must stop at the field's 50 bytes and
    // not run into the next field.
    EXPECT_EQ(resultText(), std::string(50, '0'));
    ASSERT_EQ(call("GetOverrideID"), plat::Status::Ok);
    EXPECT_EQ(resultText().substr(0, 4), "0000");
    rec().nReentry = 1;
    ASSERT_EQ(call("IsReentry"), plat::Status::Ok);
    EXPECT_EQ(result, plat::Variant(plat::Bool{1}));   // the flag widened, not made VARIANT_TRUE
}

// The simulation switch is kept between calls; a change another program
// makes to the file is still seen once the directory's watch is looked at
// (the clock is driven, so nothing sleeps).
TEST_F(HostTargetTest, AccountSettersSeeTheSimulationSwitchChangedByAnotherProgram) {
    // Installs itself as the platform's clock and takes itself out again in the destructor, so the
    // clock does not stay installed when an ASSERT leaves the test early.
    struct DrivenClock : plat::ManualClock {
        DrivenClock() { plat::setClock(this); }
        ~DrivenClock() override { plat::setClock(nullptr); }
    } clock;
    const std::string file = plat::resolveProfilePath("Corvid.ini");
    std::ifstream in(file, std::ios::binary);
    // The whole file is read in binary so that it can be put back byte for byte; other tests use
    // the same workstation.
    const std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Writes through a plain stream, past the platform's profile functions, as another program
    // would. The stream is a temporary and closes at the end of its statement, so the new text is
    // on disk before the clock moves on.
    auto editElsewhere = [&](const std::string& text) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        clock.advance(100);
    };
    std::string simulated, live;
    ASSERT_EQ(call("SetAccount", text("AB-12")), plat::Status::Ok);   // the value is now kept
    editElsewhere("[Settings]\nSimulation=1\n");
    // A plain if instead of an ASSERT, so that a failed call still reaches the line that restores
    // the file. The string then stays empty and the check at the end fails.
    if (call("SetAccount", text("AB-12")) == plat::Status::Ok) simulated = bytes(rec().szAccount);
    editElsewhere("[Settings]\nSimulation=0\n");
    if (call("SetAccount", text("AB-12")) == plat::Status::Ok) live = bytes(rec().szAccount);
    // Put back before anything is checked, so the outcome of the checks has no effect on the file.
    editElsewhere(original);
    // With simulation on, "AB-12" is stored as typed, filled to 16 places. With it off, the
    // letters and the dash are dropped and only "12" is left to fill.
    EXPECT_EQ(simulated, "00000000000AB-12\0"s);
    EXPECT_EQ(live, "0000000000000012\0"s);
}

// SetAccount fills the same input to 16 digits; the last account loses its separators but gets no
// fill, and the getter returns it that way.
TEST_F(HostTargetTest, TheLastAccountComesBackUnpadded) {
    ASSERT_EQ(call("SetLastAccount", text("12-345 67")), plat::Status::Ok);
    ASSERT_EQ(call("GetLastAccount"), plat::Status::Ok);
    EXPECT_EQ(resultText(), "1234567");
}

TEST_F(HostTargetTest, GetLastMessageEndsJustAfterTheMarker) {
    struct Case {
        const char* reply;
        const char* expected;
    };
    // The message is cut one character after the first "~E", so "full~E~E trailing" ends as
    // "full~E~". A reply that starts with the marker gives an empty text, and one without a marker
    // comes back whole.
    for (const Case& c : {Case{"A0000012345 120000LPaid in full~E~E trailing", "A0000012345 120000LPaid in full~E~"},
                          Case{"~E", ""}, Case{"no marker", "no marker"}}) {
        CHostReply* last = testing::Module().Engine().LastResponse();
        ASSERT_NE(last, nullptr);
        // The engine keeps one last reply, so what the case before left in it is removed first.
        last->Clear();
        // The extra byte copies the terminator.
        std::memcpy(last->GetData(), c.reply, std::strlen(c.reply) + 1);
        ASSERT_EQ(call("GetLastMessage"), plat::Status::Ok);
        EXPECT_EQ(resultText(), c.expected) << c.reply;
    }
}

TEST_F(HostTargetTest, ShowHostMsgAcceptsAnyLengthOfText) {
    // An accept ('A' first) of 5,000 characters is cut to the reply's
    // length and shown on the host message page, which the teller closes.
    auto rules = plat::parseUiScript("on caption \"Host Message\"\n  press \"Finished\"\n");
    ASSERT_TRUE(rules);
    // The script presses Finished as soon as a page with the caption Host Message comes up.
    // Without it nobody would close the page.
    plat::HeadlessDesktop desk(std::move(rules.value()), nullptr);
    plat::setDesktop(&desk);
    std::string longText(5000, 'A');
    ASSERT_EQ(call("ShowHostMsg", text(longText.c_str())), plat::Status::Ok);
    plat::setDesktop(nullptr);
    EXPECT_EQ(result, plat::Variant(std::int32_t{1}));   // Finished
}

// The callback is a plain C function that receives only the state, so it has nowhere to record its
// calls but a variable outside the fixture.
std::vector<std::int32_t> onLineCalls;
extern "C" void recordOnLine(std::int32_t online) { onLineCalls.push_back(online); }

TEST_F(HostTargetTest, TheOnLineCallbackHearsOfStateChanges) {
    // The list outlives a test, so it is emptied before any call can add to it.
    onLineCalls.clear();
    // Index 2 is the routine told about on-line changes.
    ASSERT_EQ(call("SetCallback", plat::Address{reinterpret_cast<void*>(&recordOnLine)}, std::int16_t{2}),
              plat::Status::Ok);
    // An index that is not taken still answers Ok. Only the lookup at the end, which finds null,
    // shows that nothing was stored.
    ASSERT_EQ(call("SetCallback", plat::Address{reinterpret_cast<void*>(&recordOnLine)}, std::int16_t{7}),
              plat::Status::Ok);   // ignored
    ASSERT_EQ(call("Close"), plat::Status::Ok);
    ASSERT_EQ(call("Open"), plat::Status::Ok);
    EXPECT_EQ(result, plat::Variant(std::int32_t{-2}));   // closed, and no host to open
    // One 0 comes from Close and one from the Open that fails: an attempt which leaves the host
    // off-line is reported too.
    EXPECT_EQ(onLineCalls, (std::vector<std::int32_t>{0, 0}));
    // While off-line the menu item offers to go on-line.
    EXPECT_EQ(testing::Module().Engine().OnLineItemText(), "Activate &On-Line");
    EXPECT_EQ(testing::Module().App().Callbacks().Get(7), nullptr);
}

TEST_F(HostTargetTest, EveryMemberAnswersWithoutAHost) {
    // One call of each member with plain arguments: none may crash or fail.
    std::int32_t menu[64] = {};
    for (const plat::MemberInfo& m : target->members()) {
        std::vector<plat::Variant> args;
        for (plat::VarType t : m.params) {
            // The argument follows the type the member declares. Numbers and flags all get a short
            // 1 and rely on automation to convert it.
            switch (t) {
            case plat::VarType::LongRef: args.emplace_back(plat::Address{menu}); break;
            case plat::VarType::String: case plat::VarType::StringRef: args.push_back(text("12")); break;
            case plat::VarType::Date: args.emplace_back(plat::Date{40000.5}); break;
            case plat::VarType::Currency: args.emplace_back(plat::Currency::fromUnits(10000)); break;
            default: args.emplace_back(std::int16_t{1}); break;
            }
        }
        // The default would be index 1 with the address of the menu array, data that a later call
        // in this loop might then run as a routine.
        if (m.name == "SetCallback") args[1] = plat::Variant(std::int16_t{4});   // stored, never called
        // A property is only read here; setting one is left to the test of the fixed answers.
        plat::InvokeKind kind = m.kind == plat::MemberKind::Property ? plat::InvokeKind::PropertyGet
                                                                     : plat::InvokeKind::Method;
        // EXPECT lets the loop go on, so one run names every member that fails.
        EXPECT_EQ(target->invoke(m.dispid, kind, args, &result, &error), plat::Status::Ok) << m.name;
    }
}

}  // namespace
}  // namespace marten
