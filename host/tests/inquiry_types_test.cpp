// The inquiry tables as rows: the instant inquiry a transaction offers, the
// type an inquiry from within a transaction settles on, the transaction a
// kind sends and the canned reply it asks the simulated host for.
#include "inquiry_types.h"

#include <gtest/gtest.h>

#include <string>

namespace marten {
namespace {

TEST(InquiryTypes, TheInstantInquiryComesFromTheAccountTypeElseTheFlags) {
    struct Case {
        const char* command;
        std::int32_t flags;
        std::int16_t code;
        const char* name;
    };
    const Case cases[] = {
        {"01051", 0, 4039, "Checking Inquiry"},            // account-transaction table: 27
        {"01052", 0x1000, 4039, "Checking Inquiry"},       // 28: the table wins over the flags
        {"01053", 0, 4040, "Regular Savings Inquiry"},     // 29
        {"01054", 0, 4041, "Certificate Savings Inquiry"}, // 30
        {"01055", 0, 4042, "Club Savings Inquiry"},        // 31
        {"01056", 0x800, 0, ""},                           // 32 is "OT": none, whatever the flags
        {"01043", 0, 4039, "Checking Inquiry"},            // transaction table: 19
        {"01113", 0, 4039, "Checking Inquiry"},            // 89
        {"01246", 0, 4040, "Regular Savings Inquiry"},     // 222
        {"01263", 0x8, 4041, "Certificate Savings Inquiry"},   // 239; flag 8 plays no part
        {"01079", 0, 4042, "Club Savings Inquiry"},        // 55
        {"01025", 0, 0, ""},                               // 1: in neither table, no flag
        {"01025", 0x2000, 4041, "Certificate Savings Inquiry"},
        {"01025", 0x4000 | 0x8000, 4042, "Club Savings Inquiry"},
        {"01025", 0x8000, 4044, "Commercial Loan Inquiry"},
        {"01025", 0x10000, 4045, "Installment Loan Inquiry"},
        {"01025", 0x20000 | 0x80000, 4047, "Credit Line Inquiry"},
        {"01025", 0x80000, 4046, "Mortgage Inquiry"},
        {"", 0x800, 4039, "Checking Inquiry"},             // no command: -1024
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + std::to_string(c.flags));
        const InstantInquiryChoice got = InstantInquiryFor(TransactionOfCommand(c.command), c.flags);
        EXPECT_EQ(got.nCode, c.code);
        EXPECT_EQ(got.strName, c.name);
    }
}

TEST(InquiryTypes, AnInquiryFromWithinATransactionSettlesItsType) {
    struct Case {
        std::int32_t transaction;
        std::int32_t flags;
        std::optional<std::int16_t> type;
    };
    const Case cases[] = {
        {1, 0x800, 401},
        {1, 0x1000, 404},
        {1, 0x2000, 407},
        {1, 0x4000, 410},
        {1, 0x800 | 0x1000, 401},
        {19, 0x1000, 404},               // without flag 8 the table is not looked at
        {19, 0x8 | 0x1000, 401},         // with it, the table's "CK" decides; the deposit flag does not count
        {33, 0x8, 404},
        {44, 0x8, 407},
        {224, 0x8, 410},
        {27, 0x8, std::nullopt},         // the account-transaction table is not looked at
        {1, 0x8 | 0x800, std::nullopt},  // a deposit flag with flag 8 and no type
        {1, 0x8 | 0x8000, 413},          // a loan flag counts with flag 8
        {1, 0x10000, 414},
        {1, 0x20000 | 0x80000, 416},
        {1, 0x80000, 415},
        {19, 0x8 | 0x8000, 401},
        {1, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.transaction) + " " + std::to_string(c.flags));
        EXPECT_EQ(InTransactionInquiryType(c.transaction, c.flags), c.type);
    }
}

TEST(InquiryTypes, AKindSendsItsOwnTransactionAndNamesItsCannedReply) {
    struct Case {
        std::int16_t type;
        std::int32_t kind;
        std::int16_t transaction;
        std::int16_t event;
    };
    const Case cases[] = {
        {401, 1, 418, 8},  {401, 2, 419, 9},  {401, 3, 420, 10}, {401, 4, 421, 13},
        {404, 1, 422, 8},  {404, 4, 425, 13}, {407, 3, 428, 10}, {410, 2, 431, 9},
        {410, 4, 433, 13}, {401, 0, 401, 8},  {401, 5, 401, 8},  {413, 1, 413, 7},
        {415, 3, 415, 7},  {416, 4, 416, 7},  {402, 2, 402, 9},  {4039, 1, 4039, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " kind " + std::to_string(c.kind));
        EXPECT_EQ(InquiryTransaction(c.type, c.kind), c.transaction);
        EXPECT_EQ(InquirySimulationEvent(c.type, c.kind), c.event);
    }
}

TEST(InquiryTypes, AnInstantInquiryIsKnownByItsOwnCode) {
    struct Case {
        std::int32_t transaction;
        std::int16_t code;
        const char* name;
    };
    const Case cases[] = {
        {4039, 4039, "Checking Inquiry"}, {4042, 4042, "Club Savings Inquiry"}, {4043, 0, ""},
        {4046, 4046, "Mortgage Inquiry"}, {4047, 4047, "Credit Line Inquiry"},  {27, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transaction);
        EXPECT_EQ(InstantInquiryOfCode(c.transaction).nCode, c.code);
        EXPECT_EQ(InstantInquiryOfCode(c.transaction).strName, c.name);
    }
}

TEST(InquiryTypes, OnlyTheEightMenuTypesAreInquiryTypes) {
    int found = 0;
    for (int t = 0; t < 5000; ++t)
        if (const InquiryType* type = FindInquiryType(static_cast<std::int16_t>(t))) {
            ++found;
            EXPECT_EQ(type->nTransaction, t);
            EXPECT_FALSE(type->strName.empty());
        }
    EXPECT_EQ(found, 8);
    EXPECT_EQ(FindInquiryType(407)->strName, "Certificate Savings Inquiry");
    EXPECT_EQ(FindInquiryType(416)->lFlag, 0x20000);
}

}  // namespace
}  // namespace marten
