/*
 * Pins down which bytes of a TranRecord a Reset fills, with what, and which it leaves alone. The
 * first tests check chosen fields by name; a later one walks kTranRecordLayout and checks each
 * listed field through its offset and width. The rest tie that table to the record's real members
 * and fix the values a new record starts with. Text fields are compared over their full width,
 * since a filled field may have no terminator.
 */
#include "tran_record.h"

#include <gtest/gtest.h>

#include <cstring>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>

namespace marten {
namespace {

// Taking the array by reference gives N its declared size, so NULs inside the field are kept and
// nothing past an unterminated field is read.
template <std::size_t N>
std::string bytes(const char (&field)[N]) {
    return std::string(field, N);
}

TEST(TranRecord, AResetFillsTextFieldsWithZerosNotTerminators) {
    TranRecord rec;
    // Dirtied first, so the zeros found afterwards must come from Reset and not from construction.
    std::memset(rec.szTranAmt, 'x', sizeof rec.szTranAmt);
    rec.Reset();
    EXPECT_EQ(bytes(rec.szTranAmt), std::string(13, '0'));
    EXPECT_EQ(bytes(rec.szHoldSeqNo), "0000");
    EXPECT_EQ(bytes(rec.szDate), std::string(7, '0'));
    EXPECT_EQ(rec.nTfrToType, '0');
    EXPECT_EQ(rec.bDayTimeProcessor, '0');
    EXPECT_EQ(rec.chTellerAuthority, '0');
    EXPECT_EQ(rec.chSplitCode, ' ');
    EXPECT_EQ(bytes(rec.szBalance), std::string(24, '0'));
    EXPECT_EQ(rec.chBalanceSign, '0');
    EXPECT_EQ(bytes(rec.szCustomerName), std::string(50, '0'));
    EXPECT_EQ(bytes(rec.szTaxID), std::string(12, '\0'));
}

TEST(TranRecord, AResetKeepsTheOverrideIDsTerminatorPosition) {
    TranRecord rec;
    rec.szOverrideID[4] = '\0';
    rec.Reset();
    // The explicit length 5 keeps the final NUL in the expected string; without it the string
    // would be 4 characters long and never equal the 5-byte field.
    EXPECT_EQ(bytes(rec.szOverrideID), std::string("0000\0", 5));
}

TEST(TranRecord, AResetKeepsTheSessionFields) {
    TranRecord rec;
    rec.bAllToHost = 0;
    rec.lTransFlags = 0x40008;
    rec.chPBType = 'C';
    std::memcpy(rec.szHostLoginID, "teller\0", 7);
    std::memcpy(rec.szLastAccount, "1234\0", 5);
    rec.lResponseTime = 17;
    rec.dtDate = plat::Date{1.0};
    // Unlike the fields above, these three do not survive: Reset clears them to the number 0, not
    // the character '0'.
    rec.nReversal = 1;
    rec.bPenalty = 1;
    rec.bBalancePrinted = 1;
    rec.Reset();
    EXPECT_EQ(rec.bAllToHost, 0);
    EXPECT_EQ(rec.lTransFlags, 0x40008);
    EXPECT_EQ(rec.chPBType, 'C');
    EXPECT_STREQ(rec.szHostLoginID, "teller");
    EXPECT_STREQ(rec.szLastAccount, "1234");
    EXPECT_EQ(rec.lResponseTime, 17);
    EXPECT_TRUE(rec.dtDate);
    EXPECT_EQ(rec.nReversal, 0);
    EXPECT_EQ(rec.bPenalty, 0);
    EXPECT_EQ(rec.bBalancePrinted, 0);
}

// Each field of the layout after a reset of a record whose every listed byte
// was something else: the fields the session owns keep it, every other field
// takes its fill (the override ID all but its terminator position).
TEST(TranRecord, AResetGivesEveryFieldOfTheLayoutItsFillAndKeepsTheSessionsFields) {
    const std::set<std::string_view> session{"bAllToHost",       "szHostLoginID", "szHostLoginPassword",
                                             "chPBType",         "szPBLastBookDate", "szLastAccount",
                                             "lResponseTime",    "lTransFlags"};
    TranRecord rec;
    char* base = reinterpret_cast<char*>(&rec);
    // 'x' is none of the fills accepted below, so a field that Reset missed cannot pass for a
    // filled one.
    for (const FieldLayout& f : kTranRecordLayout.fields) std::memset(base + f.offset, 'x', f.width);
    rec.Reset();
    for (const FieldLayout& f : kTranRecordLayout.fields) {
        SCOPED_TRACE(std::string(f.name));
        const std::string after(base + f.offset, f.width);
        if (session.count(f.name)) {
            EXPECT_EQ(after, std::string(f.width, 'x'));
            continue;
        }
        const std::size_t filled = f.name == "szOverrideID" ? f.width - 1 : f.width;
        // For the 5-byte override ID this expects four fill characters and then the untouched 'x';
        // for other fields the second part is empty.
        EXPECT_EQ(after, std::string(filled, f.fill) + std::string(f.width - filled, 'x'));
        EXPECT_TRUE(f.fill == '0' || f.fill == ' ' || f.fill == '\0') << int(f.fill);
    }
}

// The layout's table finds each field where the record keeps it.
TEST(TranRecord, TheLayoutNamesTheRecordsOwnFields) {
    TranRecord rec;
    // Both sides are char pointers, so this compares addresses, not text: the table's offset must
    // lead to the member itself.
    EXPECT_EQ(Field(rec, "szTranAmt").data(), rec.szTranAmt);
    EXPECT_EQ(Field(rec, "szTranAmt").size(), sizeof rec.szTranAmt);
    EXPECT_EQ(Field(rec, "szHoldSeqNo").data(), rec.szHoldSeqNo);
    EXPECT_EQ(Field(rec, "szOverrideID").data(), rec.szOverrideID);
    EXPECT_EQ(Field(rec, "lTransFlags").data(), reinterpret_cast<char*>(&rec.lTransFlags));
    EXPECT_EQ(kTranRecordLayout["szTranAmt"].width, 13u);
    EXPECT_EQ(kTranRecordLayout["szReason"].width, 61u);
}

TEST(TranRecord, ConstructionStartsTheSessionFields) {
    TranRecord rec;
    // This and the 'S' below differ from the 0 and 'C' set in the session test, so a Reset that
    // restored construction values would fail there.
    EXPECT_EQ(rec.bAllToHost, 1);
    EXPECT_EQ(rec.chPBType, 'S');
    EXPECT_FALSE(rec.dtDate);
    EXPECT_EQ(rec.lResponseTime, 0);
    EXPECT_EQ(rec.lTransFlags, 0);
    EXPECT_EQ(rec.szHostLoginID[0], '\0');
    EXPECT_EQ(rec.szLastAccount[0], '\0');
}

}  // namespace
}  // namespace marten
