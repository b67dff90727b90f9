// The canned reply each read of the simulation asks for, as a table of the
// exchange, where it stands and the record.
#include "simulation_events.h"

#include <gtest/gtest.h>

#include <cstring>

namespace marten {
namespace {

TEST(SimulationEvents, EachExchangeAsksForItsReplyInTurn) {
    using K = ExchangeKind;
    using S = ExchangeStage;
    // The account's prefix decides a posting's first reply, while the later stages listed here go
    // by the stage: 23 after a page, 11 after the last page or an override. An empty event means
    // that the exchange asks for no canned reply, as at sign-off.
    const struct {
        K kind;
        S stage;
        const char* account;
        std::optional<std::int16_t> event;
    } cases[] = {
        {K::SignOn, S::First, "0000000000001234", 1},
        {K::SignOff, S::First, "0000000000001234", std::nullopt},
        {K::PassbookUpdate, S::First, "0000000000001234", 22},
        {K::PassbookUpdate, S::AfterPage, "0000000000001234", 23},
        {K::Posting, S::First, "0000000000000TO1", 4},
        {K::Posting, S::First, "0000000000000PB1", 22},
        {K::Posting, S::AfterPage, "0000000000000PB1", 23},
        {K::Posting, S::AfterLastPage, "0000000000000PB1", 11},
        {K::Posting, S::AfterOverride, "0000000000000TO1", 11},
        {K::Posting, S::AfterOverride, "0000000000000MO1", 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.account);
        TranRecord rec;
        // Copies exactly sixteen characters and no terminator, so each account in the table must
        // be sixteen long; a shorter literal would be read past its end.
        std::memcpy(rec.szAccount, c.account, 16);
        EXPECT_EQ(SimulationEvent(rec, ExchangeSoFar{c.kind, c.stage}), c.event)
            << static_cast<int>(c.kind) << "/" << static_cast<int>(c.stage);
    }
}

TEST(SimulationEvents, APostingsFirstReplyComesFromTheAccountsPrefix) {
    // The prefix is what follows the leading zeros. A reversal turns NO, TO and MO into a plain
    // 11, and a re-entry does the same for ZZ and XX. For IQ the flag 0x8000 chooses 7 over 8. An
    // account of digits alone gives 11, but one of nothing but zeros gives 0.
    const struct {
        const char* account;
        std::int16_t reversal, reentry;
        std::int32_t flags;
        std::int16_t event;
    } cases[] = {
        {"00000000000SG123", 0, 0, 0, 1},  {"000000000000IQ12", 0, 0, 0x8000, 7}, {"000000000000IQ12", 0, 0, 0, 8},
        {"0000000000000NO1", 0, 0, 0, 3},  {"0000000000000NO1", 1, 0, 0, 11},     {"0000000000000TO1", 0, 0, 0, 4},
        {"0000000000000TO1", 1, 0, 0, 11}, {"0000000000000MO1", 0, 0, 0, 5},      {"0000000000000MO1", 1, 0, 0, 11},
        {"0000000000000ZZ1", 0, 0, 0, 6},  {"0000000000000ZZ1", 0, 1, 0, 11},     {"0000000000000XX1", 0, 0, 0, 12},
        {"0000000000000XX1", 0, 1, 0, 11}, {"0000000000000NB1", 0, 0, 0, 22},     {"0000000000000PB1", 0, 0, 0, 22},
        {"0000000000000000", 0, 0, 0, 0},  {"0000000000001234", 0, 0, 0, 11},
    };
    for (const auto& c : cases) {
        TranRecord rec;
        std::memcpy(rec.szAccount, c.account, 16);
        rec.nReversal = c.reversal;
        rec.nReentry = c.reentry;
        rec.lTransFlags = c.flags;
        EXPECT_EQ(FirstPostingEvent(rec), c.event) << c.account << " rev " << c.reversal << " ren " << c.reentry;
        // The same rows go through the general function too, so a posting's first stage must pass
        // on FirstPostingEvent's answer unchanged.
        EXPECT_EQ(SimulationEvent(rec, ExchangeSoFar{ExchangeKind::Posting, ExchangeStage::First}), c.event)
            << c.account;
    }
}

TEST(SimulationEvents, TheEventGoesInTheReplysFirstTwoBytes) {
    // 1 and 23 leave one of the two bytes zero and -1 sets every bit of both, so a zero byte must
    // not be taken for the end of a text, nor the sign be lost.
    for (const std::int16_t event : {std::int16_t{1}, std::int16_t{23}, std::int16_t{-1}}) {
        CHostReply reply;
        PutSimulationEvent(reply, event);
        std::int16_t read = 0;
        // The buffer is made of characters and need not be aligned for a short, so the bytes are
        // copied out. ScriptedHost picks up the event in the same way before it overwrites the
        // buffer with its reply.
        std::memcpy(&read, reply.GetData(), sizeof read);
        EXPECT_EQ(read, event);
        EXPECT_EQ(reply.GetData()[2], '0') << "nothing past the event is touched";
    }
}

}  // namespace
}  // namespace marten
