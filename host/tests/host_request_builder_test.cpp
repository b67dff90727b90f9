// The request builder over small records: the header every exchange shares,
// then each rule of a posted transaction's request, as tables of cases.
#include "host_request_builder.h"

#include "host_request_layout.h"
#include "record_conversions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace marten {
namespace {

// Checks the request sent to the host column by column, each test changing a small record and
// rebuilding. The inputs refer to the fixture's record and host code entry, so a change to either
// is seen by the next build without touching the inputs. Some tests call BuildRequestHeader for
// the shared header alone, and others go through Build, which runs the whole BuildRequest. One
// request object serves all cases of a table, so the tests also rely on each build clearing what
// the last one left. The record and entry must be declared before the inputs that refer to them.
class RequestBuilderTest : public ::testing::Test {
protected:
    RequestBuilderTest() {
        entry.strHostCode = "1100";
        entry.strDescription = "Savings Deposit";
    }

    // Columns count from 0 and the length is explicit, because the request is read as fixed
    // columns and not as terminated text.
    std::string At(std::size_t from, std::size_t length) const { return std::string(request.GetData() + from, length); }
    std::optional<CommDescription> Build() { return BuildRequest(request, in); }

    TranRecord rec;
    CHostCodeEntry entry;
    RequestInputs in{.rec = rec, .pCurrentEntry = &entry};
    CHostRequest request;
};

TEST_F(RequestBuilderTest, AHeaderAfterAResetIsTheConstantsTheFlagsAndZeros) {
    // Byte 100 lies inside the range checked for zeros below, so the test fails if the header is
    // laid over the old request without a reset.
    request.GetData()[100] = 'x';   // left over from an earlier exchange
    const auto description = BuildRequestHeader(request, in);
    // The 22 characters are the constant CORVD, the host code at 5, six flags at 9 to 14, the
    // response time at 15 and the constant 0001 at 18.
    EXPECT_EQ(At(0, 22), "CORVD1100NNNNNN0000001");
    EXPECT_EQ(At(22, 10), "0000000000");   // branch, workstation, teller
    EXPECT_EQ(At(22, 169), std::string(169, '0'));
    EXPECT_EQ(description, (CommDescription{"Savings Deposit", 0}));
}

TEST_F(RequestBuilderTest, WithoutAnEntryTheHostCodeStaysZeroAndNothingIsDescribed) {
    in.pCurrentEntry = nullptr;
    EXPECT_EQ(Build(), std::nullopt);
    EXPECT_EQ(At(0, 9), "CORVD0000");
    EXPECT_EQ(At(121, 2), "00");
}

TEST_F(RequestBuilderTest, TheHeaderTakesTheTellersFieldsByWidth) {
    Overlay(Field(rec, "szBranchID"), "0012");
    Overlay(Field(rec, "szStationID"), "W07");
    Overlay(Field(rec, "szTellerID"), "T123");
    Overlay(Field(rec, "szJnlSequence"), "0041");
    Overlay(Field(rec, "szDate"), "122826");
    Overlay(Field(rec, "szTime"), "093015");
    entry.strHostCode = "2205XYZ";   // only four characters are the host's code
    in.lResponseTime = 12;
    BuildRequestHeader(request, in);
    // The columns after the constants are branch at 22, station at 26, teller at 28, journal
    // sequence at 32, date at 36 and time at 42. The station has only two columns, so "W07" goes
    // out as "W0".
    EXPECT_EQ(At(0, 48), "CORVD2205NNNNNN0120001" "0012" "W0" "T123" "0041" "122826" "093015");
}

TEST_F(RequestBuilderTest, TheResponseTimeIsThreeDigitsAndALongExchangeReads999) {
    const struct { std::int32_t tenths; const char* sent; } cases[] = {
        {0, "000"}, {12, "012"}, {999, "999"}, {1000, "999"}, {123456, "999"}, {-4, "000"},
    };
    for (const auto& c : cases) {
        in.lResponseTime = c.tenths;
        BuildRequestHeader(request, in);
        EXPECT_EQ(At(15, 3), c.sent) << c.tenths;
        // The constant right after the three digits must survive, since an unclamped 123456 would
        // spill into it.
        EXPECT_EQ(At(18, 4), "0001") << c.tenths;
    }
}

// The sequence goes up by one when current cash plus cash in is less than cash out. In the first
// case 100.00 + 100.00 is below 500.00, so 0041 becomes 0042; an equal sum leaves it alone. An
// amount that does not read also leaves it alone. "12ab" counts as 12 and is sent as 0013.
TEST_F(RequestBuilderTest, TheJournalSequenceCountsOneMoreWhenCashOutExceedsTheDrawer) {
    const struct { const char* current; const char* cashIn; const char* cashOut; const char* sequence; const char* sent; } cases[] = {
        {"000000010000", "000000010000", "000000050000", "0041", "0042"},
        {"000000010000", "000000010000", "000000020000", "0041", "0041"},   // exactly what the drawer held
        {"000000010000", "000000010000", "000000020001", "0041", "0042"},
        {"000000000000", "000000000000", "000000000000", "0041", "0041"},
        {"00000-010000", "000000010000", "000000000100", "0041", "0042"},   // a negative drawer
        {"000000010000", "000000010000", "0000000ABCDE", "0041", "0041"},   // cash out does not read
        {"000000000000", "000000000000", "000000000100", "9999", "0000"},   // four digits wrap
        {"000000000000", "000000000000", "000000000100", "12ab", "0013"},
    };
    for (const auto& c : cases) {
        Overlay(Field(rec, "szCurrentCashAmt"), c.current);
        Overlay(Field(rec, "szCashInAmt"), c.cashIn);
        Overlay(Field(rec, "szCashOutAmt"), c.cashOut);
        Overlay(Field(rec, "szJnlSequence"), c.sequence);
        BuildRequestHeader(request, in);
        EXPECT_EQ(At(32, 4), c.sent) << c.current << " + " << c.cashIn << " < " << c.cashOut;
        // The date column follows at 36 and must stay zero, so 9999 + 1 may not push a fifth digit
        // into it.
        EXPECT_EQ(At(36, 6), "000000");
    }
}

// Without a new day the flag is always N. With one it is Y unless the day is a Saturday or Sunday
// whose own setting forbids it. The day-time processor setting turns it to N on both weekend days,
// and on a weekday once the host's files are updated.
TEST_F(RequestBuilderTest, TheNextDayFlagFollowsTheWeekendAndDayTimeProcessorSettings) {
    enum Day { kNone, kSaturday, kSunday, kMonday };
    const struct { bool newDay; Day day; bool satNo, sunNo, dayTime, filesUpdated; char sent; } cases[] = {
        {false, kMonday, false, false, false, false, 'N'},
        {true, kMonday, true, true, false, false, 'Y'},
        {true, kNone, true, true, false, false, 'Y'},       // no posting date: no weekday
        {true, kSaturday, false, false, false, false, 'Y'},
        {true, kSaturday, true, false, false, false, 'N'},
        {true, kSunday, true, false, false, false, 'Y'},
        {true, kSunday, false, true, false, false, 'N'},
        {true, kMonday, false, false, true, false, 'Y'},
        {true, kMonday, false, false, true, true, 'N'},     // the host's files are already updated
        {true, kSaturday, false, false, true, false, 'N'},
        {true, kSunday, false, false, true, false, 'N'},
        {false, kSunday, false, false, true, false, 'N'},
    };
    for (const auto& c : cases) {
        rec.nNewDay = c.newDay;
        // The record is shared by all cases, so the date has to be cleared or the kNone case would
        // keep the weekday of the case before it.
        rec.dtDate.reset();
        // 26, 27 and 28 December 2026 are a Saturday, a Sunday and a Monday.
        if (c.day != kNone) rec.dtDate = plat::Date::fromCivil(2026, 12, c.day == kSaturday ? 26 : c.day == kSunday ? 27 : 28);
        in.bSaturdayNoNextDay = c.satNo;
        in.bSundayNoNextDay = c.sunNo;
        in.bDayTimeProcessorSetting = c.dayTime;
        in.bHostFilesUpdated = c.filesUpdated;
        Build();
        EXPECT_EQ(request.GetData()[12], c.sent) << "case " << (&c - cases);
    }
}

// The account type decides first: book type 0 sends S whatever the other fields say. Then a
// missing book or a re-entry sends Y, and only N carries a balance. The balance is the last ten
// digits with the sign moved behind them, so "00000-123456" goes out as "0000123456-", with a zero
// where the '-' stood.
TEST_F(RequestBuilderTest, TheBookFlagAndThePassbookBalanceWithItsSign) {
    const struct { std::int16_t bookType, noBook, reentry; const char* balance; char flag; const char* sent; } cases[] = {
        {0, 0, 0, "00000-123456", 'S', "00000000000"},   // not a passbook account: no balance
        {1, 1, 0, "00000-123456", 'Y', "00000000000"},   // book not presented
        {1, 0, 1, "00000-123456", 'Y', "00000000000"},   // a re-entry
        {1, 0, 0, "00000-123456", 'N', "0000123456-"},
        {1, 0, 0, "000000123456", 'N', "0000123456 "},
        {1, 0, 0, "000000000000", 'N', "0000000000 "},
        {1, 0, 0, "00000-000000", 'N', "0000000000 "},   // minus zero is zero
        {1, 0, 0, "0-9999999999", 'N', "9999999999-"},   // the '-' is ahead of the digits sent
        {1, 0, 0, "-99999999999", 'N', "9999999999-"},
    };
    for (const auto& c : cases) {
        rec.nBookType = c.bookType;
        rec.nNoBook = c.noBook;
        rec.nReentry = c.reentry;
        Overlay(Field(rec, "szPbBalance"), c.balance);
        Build();
        EXPECT_EQ(request.GetData()[11], c.flag) << c.balance;
        EXPECT_EQ(At(110, 11), c.sent) << c.balance;
        // The balance and its sign end at column 120, and the transfer code right after them must
        // stay untouched.
        EXPECT_EQ(At(121, 2), "00") << c.balance;
    }
}

// Sixteen account characters go into twelve columns. Normally the last twelve are sent, but with
// flag 0x40000 and not 0x8 the first twelve are, so "1234567890123456" gives "123456789012". The
// transfer account goes out whole whenever 0x40000 is set, and 0x8 alone does not send it.
TEST_F(RequestBuilderTest, TheAccountColumnsOfTransfersAndOtherTransactions) {
    const struct { std::int32_t flags; const char* account; const char* sent; const char* transferSent; } cases[] = {
        {0, "0000001234567890", "001234567890", "0000000000000000"},
        {0x8, "0000001234567890", "001234567890", "0000000000000000"},
        {0x40000, "1234567890123456", "123456789012", "9876543210987654"},
        {0x40008, "0000001234567890", "001234567890", "9876543210987654"},
    };
    for (const auto& c : cases) {
        rec.lTransFlags = c.flags;
        Overlay(Field(rec, "szAccount"), c.account);
        Overlay(Field(rec, "szTransferAccount"), "9876543210987654");
        Build();
        EXPECT_EQ(At(48, 12), c.sent) << std::hex << c.flags;
        EXPECT_EQ(At(123, 16), c.transferSent) << std::hex << c.flags;
    }
}

// With a transfer code, nAcctOrHold says how many leading characters of the transfer account go
// out, set to the right of sixteen columns: 6 gives ten zeros and then 987654. Without a usable
// code, a nonzero value puts the hold days in the code's two columns instead. A one-digit code is
// set to the left, so "7" reads "70".
TEST_F(RequestBuilderTest, TheTransferCodeOrTheHoldDaysFromTheEntry) {
    const struct { const char* code; std::int32_t acctOrHold; const char* sent; } cases[] = {
        {"12", 6, "12" "0000000000" "987654"},
        {"12", 16, "12" "9876543210987654"},
        {"12", 40, "12" "9876543210987654"},   // a damaged count is held to the column
        {"12", -3, "12" "0000000000000000"},
        {"7", 2, "70" "00000000000000" "98"},
        {"00", 1, "07" "0000000000000000"},     // no transfer code: a hold's days
        {"", 1, "07" "0000000000000000"},
        {"00", 0, "00" "0000000000000000"},
        {"ab", 1, "07" "0000000000000000"},
    };
    Overlay(Field(rec, "szTransferAccount"), "9876543210987654");
    Overlay(Field(rec, "szHoldDays"), "07");
    for (const auto& c : cases) {
        entry.strTransferCode = c.code;
        entry.nAcctOrHold = c.acctOrHold;
        Build();
        EXPECT_EQ(At(121, 18), c.sent) << '"' << c.code << "\" " << c.acctOrHold;
        // The override ID starts at column 139, so a count of 40 must not push account digits into
        // it.
        EXPECT_EQ(At(139, 4), "0000");
    }
}

TEST_F(RequestBuilderTest, TheOverrideKindGoesOutOnceAndDescribesTheExchange) {
    in.chOverrideKind = 'T';
    EXPECT_EQ(Build(), (CommDescription{"Savings Deposit", 1}));
    EXPECT_EQ(request.GetData()[14], 'T');
    // Build sets the kind back to N in the inputs themselves, so an override has to be set again
    // for each request that needs it. The description carries it as a number: 0 for N, 1 for T and
    // 2 for S.
    EXPECT_EQ(in.chOverrideKind, 'N');
    EXPECT_EQ(Build(), (CommDescription{"Savings Deposit", 0}));
    EXPECT_EQ(request.GetData()[14], 'N');
    in.chOverrideKind = 'S';
    EXPECT_EQ(Build(), (CommDescription{"Savings Deposit", 2}));
    EXPECT_EQ(request.GetData()[14], 'S');
}

TEST_F(RequestBuilderTest, AFullTransactionPutsEachFieldInItsColumns) {
    rec.nReversal = 1;
    rec.nNewAccount = 1;
    Overlay(Field(rec, "szRevSequence"), "0038");
    Overlay(Field(rec, "szTranAmt"), "001234567890");
    Overlay(Field(rec, "szCashInAmt"), "000000010000");
    Overlay(Field(rec, "szOnUsIn"), "000000020000");
    Overlay(Field(rec, "szOtherIn"), "000000030000");
    Overlay(Field(rec, "szCashOutAmt"), "000000000100");
    Overlay(Field(rec, "szOverrideID"), "0007");
    Overlay(Field(rec, "szCheckNum1"), "00000123456789");
    Build();
    // The six flags in order are reversal, re-entry, book, next day, new account and override
    // kind. The book flag is S because the record's book type was left unset.
    EXPECT_EQ(At(9, 6), "YNSNYN");
    // Each amount has twelve characters in the record and ten columns here, so the first two are
    // dropped: "001234567890" goes out as "1234567890".
    EXPECT_EQ(At(60, 50), "1234567890" "0000010000" "0000020000" "0000030000" "0000000100");
    // The override ID takes four columns, the reversed sequence four and the check number nine,
    // which are the last nine of its fourteen characters.
    EXPECT_EQ(At(139, 17), "0007" "0038" "123456789");
    EXPECT_EQ(At(156, 35), std::string(35, '0'));
}

// The account has a passbook and a balance that would otherwise be sent, so the zeros here come
// from the re-entry alone.
TEST_F(RequestBuilderTest, AReentryIsMarkedAndNeverSendsTheBookBalance) {
    rec.nReentry = 1;
    rec.nBookType = 1;
    Overlay(Field(rec, "szPbBalance"), "000000123456");
    Build();
    EXPECT_EQ(At(9, 6), "NYYNNN");
    EXPECT_EQ(At(110, 11), "00000000000");
}

// The text is a count of hundredths in which a '-' may follow leading zeros. A sign with no digits
// after it, a blank, a decimal point or an empty field gives no value, which keeps an unreadable
// amount apart from zero.
TEST(ReadAmountText, ReadsWhatTheAmountSettersWrite) {
    const struct { const char* text; std::optional<std::int64_t> hundredths; } cases[] = {
        {"000000123456", 123456}, {"00000-123456", -123456}, {"000000000000", 0},   {"-00000000001", -1},
        {"00000-", std::nullopt}, {"0000 0000001", std::nullopt}, {"", std::nullopt}, {"00001.23456", std::nullopt},
    };
    for (const auto& c : cases) {
        char field[13] = {};
        std::memcpy(field, c.text, std::strlen(c.text));
        const auto value = ReadAmountText(field);
        ASSERT_EQ(value.has_value(), c.hundredths.has_value()) << c.text;
        if (value) {
            // Currency units are ten-thousandths, so 123456 hundredths, or 1234.56, must read as
            // 12345600 units.
            EXPECT_EQ(value->units, *c.hundredths * 100) << c.text;
        }
    }
}

}  // namespace
}  // namespace marten
