/*
 * Checks how host code rows, read one at a time, merge into a map of commands for one
 * installation, and how named special entries are kept beside those commands. Tests write rows in
 * a short form, turn them into the map's own row type and add them in order, since the order
 * decides some of the results. They then compare the whole map, or look up single commands and
 * special entries. Each test builds its own map, so no state passes between them.
 */
#include "host/host_code_map.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace marten {
namespace {

// Filled by position as host, bank, command, code, then optionally description and removed. The
// code has no default, so even a removal has to give one: left out, it would be a null pointer
// that rowOf turns into a string.
struct Row {
    std::int32_t host;
    std::int32_t bank;
    std::int32_t command;
    const char* code;
    const char* description = "";
    bool removed = false;
};

// Sets only the fields a Row carries. The misc codes, transfer code and nAcctOrHold keep their
// defaults, so a test that needs them sets them on the result.
HostCodeRow rowOf(const Row& r) {
    HostCodeRow row;
    row.lCommandID = r.command;
    row.bRemoved = r.removed;
    row.entry.nHostID = r.host;
    row.entry.nBankID = r.bank;
    row.entry.strHostCode = r.code;
    row.entry.strDescription = r.description;
    return row;
}

// Adds in vector order and does not clear first, so a second call goes on merging into what the
// map already holds.
void addAll(CHostCodeMap& map, const std::vector<Row>& rows) {
    for (const Row& r : rows) map.Add(rowOf(r));
}

// Copying into an ordered map lets one comparison catch surplus commands as well as missing or
// wrong ones.
std::map<std::int32_t, std::string> contents(const CHostCodeMap& map) {
    std::map<std::int32_t, std::string> out;
    for (const auto& [key, entry] : map.Sorted()) out[key] = entry->strHostCode;
    return out;
}

constexpr bool kRemoved = true;

TEST(HostCodeMapTest, MergesGenericAndInstallationRows) {
    struct Case {
        const char* name;
        HostInstallation installation;
        std::vector<Row> rows;   // in the order they are read
        std::map<std::int32_t, std::string> expected;
    };
    // Host 0 and bank 7: with this installation the rows of bank 0 and bank 7 count, and those of
    // bank 8 are passed over.
    const HostInstallation bank7{0, 7};
    const Case cases[] = {
        {"the bank's row wins read after the generic one", bank7,
         {{0, 0, 1, "1100"}, {0, 7, 1, "7100"}}, {{1, "7100"}}},
        {"the bank's row wins read before the generic one", bank7,
         {{0, 7, 1, "7100"}, {0, 0, 1, "1100"}}, {{1, "7100"}}},
        {"the bank's removal takes the generic command out", bank7,
         {{0, 0, 1, "1100"}, {0, 0, 2, "1200"}, {0, 7, 1, "", "", kRemoved}}, {{2, "1200"}}},
        {"a removal before any definition removes nothing and defines nothing", bank7,
         {{0, 7, 1, "", "", kRemoved}, {0, 0, 1, "1100"}}, {{1, "1100"}}},
        {"a generic removal is ignored", bank7,
         {{0, 0, 1, "1100"}, {0, 0, 1, "", "", kRemoved}, {0, 0, 2, "", "", kRemoved}}, {{1, "1100"}}},
        {"of two generic rows the first stays", bank7,
         {{0, 0, 1, "1100"}, {0, 0, 1, "1101"}}, {{1, "1100"}}},
        {"of two own rows the last wins", bank7,
         {{0, 0, 1, "1100"}, {0, 7, 1, "7100"}, {0, 7, 1, "7101"}}, {{1, "7101"}}},
        {"another bank's rows are skipped", bank7,
         {{0, 0, 1, "1100"}, {0, 8, 1, "8100"}, {0, 8, 2, "8200"}}, {{1, "1100"}}},
        {"the own host type's rows apply", {3, 0},
         {{0, 0, 1, "1100"}, {3, 0, 1, "3100"}, {4, 0, 1, "4100"}}, {{1, "3100"}}},
        {"an unset installation takes only generic rows", {0, 0},
         {{0, 0, 1, "1100"}, {0, 5, 1, "5100"}, {3, 0, 2, "3200"}, {0, 5, 1, "", "", kRemoved}}, {{1, "1100"}}},
        {"an own row for a new command defines it", bank7,
         {{0, 0, 1, "1100"}, {0, 7, 9, "7900"}}, {{1, "1100"}, {9, "7900"}}},
        {"a row that is not a command and not special is skipped", bank7,
         {{0, 0, -1, "0000", "Teller Totals"}}, {}},
        {"keys may be negative", bank7, {{0, 0, -24, "0024"}}, {{-24, "0024"}}},
    };
    // A fresh map per case keeps earlier rows out. EXPECT_EQ lets the remaining cases run after a
    // failure, and the name tells which one failed.
    for (const Case& c : cases) {
        CHostCodeMap map(c.installation);
        addAll(map, c.rows);
        EXPECT_EQ(contents(map), c.expected) << c.name;
    }
}

// The generic row sets little beyond code and description, so an override that copied only those
// two would fail on the bank and the other fields.
TEST(HostCodeMapTest, AnOwnRowOverwritesEveryFieldOfTheEntry) {
    CHostCodeMap map({0, 7});
    addAll(map, {{0, 0, 1, "1100", "Deposit"}});
    HostCodeRow own = rowOf({0, 7, 1, "7100", "Bank 7 deposit"});
    own.entry.strMiscCode = "M";
    own.entry.strMiscCode1 = "M1";
    own.entry.strMiscCode2 = "M2";
    own.entry.strTransferCode = "12";
    own.entry.nAcctOrHold = 10;
    map.Add(own);
    const CHostCodeEntry* e = map.Find(1);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->nBankID, 7);
    EXPECT_EQ(e->strDescription, "Bank 7 deposit");
    EXPECT_EQ(e->strMiscCode, "M");
    EXPECT_EQ(e->strMiscCode1, "M1");
    EXPECT_EQ(e->strMiscCode2, "M2");
    EXPECT_EQ(e->strTransferCode, "12");
    EXPECT_EQ(e->nAcctOrHold, 10);
}

// Two rows guard the exact match. As later special rows replace earlier ones, ignoring case would
// let "sign-on" turn 0001 into 0009, and matching part of a name would let "CDPassbookUpdate" turn
// 1500 into 1501.
TEST(HostCodeMapTest, SpecialEntriesAreFoundByTheirExactName) {
    CHostCodeMap map;
    addAll(map, {{0, 0, -1, "0001", "Sign-On"},
                 {0, 0, -1, "0002", "Sign-Off"},
                 {0, 0, -1, "0003", "ShutDown"},
                 {0, 0, -1, "0099", "NextPage"},
                 {0, 0, 476, "1500", "PassbookUpdate"},
                 {0, 0, -1, "1501", "CDPassbookUpdate"},
                 {0, 0, -1, "0009", "sign-on"}});
    const struct {
        SpecialEntry which;
        const char* code;
    } expected[] = {{SpecialEntry::SignOn, "0001"},         {SpecialEntry::SignOff, "0002"},
                    {SpecialEntry::ShutDown, "0003"},       {SpecialEntry::NextPage, "0099"},
                    {SpecialEntry::PassbookUpdate, "1500"}, {SpecialEntry::CDPassbookUpdate, "1501"}};
    for (const auto& e : expected) {
        const CHostCodeEntry* entry = map.Special(e.which);
        ASSERT_NE(entry, nullptr) << SpecialEntryName(e.which);
        EXPECT_EQ(entry->strHostCode, e.code) << SpecialEntryName(e.which);
    }
    // "Sign-On" with -1 is not a command one can post; the passbook update
    // with a command number is both.
    EXPECT_EQ(map.Find(-1), nullptr);
    // Compares pointers, not contents: both lookups must lead to the same entry.
    EXPECT_EQ(map.Find(476), map.Special(SpecialEntry::PassbookUpdate));
    EXPECT_EQ(contents(map), (std::map<std::int32_t, std::string>{{476, "1500"}}));
}

// Special names follow the opposite rule to generic commands, where the first row stays: here 0011
// takes the name from 0001, though both rows are generic.
TEST(HostCodeMapTest, ALaterSpecialRowReplacesTheEarlierOne) {
    CHostCodeMap map;
    addAll(map, {{0, 0, 5, "0001", "Sign-On"}, {0, 0, -1, "0011", "Sign-On"}});
    ASSERT_NE(map.Special(SpecialEntry::SignOn), nullptr);
    EXPECT_EQ(map.Special(SpecialEntry::SignOn)->strHostCode, "0011");
    // The first stays a command.
    ASSERT_NE(map.Find(5), nullptr);
    EXPECT_EQ(map.Find(5)->strHostCode, "0001");
}

TEST(HostCodeMapTest, TheBanksRowsChangeOrRemoveASpecialCommand) {
    CHostCodeMap map({0, 7});
    addAll(map, {{0, 0, 476, "1500", "PassbookUpdate"}, {0, 7, 476, "7500", "PassbookUpdate"}});
    ASSERT_NE(map.Special(SpecialEntry::PassbookUpdate), nullptr);
    EXPECT_EQ(map.Special(SpecialEntry::PassbookUpdate)->strHostCode, "7500");

    // Removing the command removes the special entry with it, rather than
    // leaving the engine a pointer to a deleted entry.
    addAll(map, {{0, 7, 476, "", "", kRemoved}});
    EXPECT_EQ(map.Find(476), nullptr);
    EXPECT_EQ(map.Special(SpecialEntry::PassbookUpdate), nullptr);
}

// One row is a command and the other, with -1, is reachable only by its special name, so both
// lookups are needed to show that nothing is left.
TEST(HostCodeMapTest, ClearForgetsEntriesAndSpecialEntries) {
    CHostCodeMap map;
    addAll(map, {{0, 0, 1, "1100"}, {0, 0, -1, "0001", "Sign-On"}});
    map.Clear();
    EXPECT_EQ(map.Size(), 0u);
    EXPECT_EQ(map.Find(1), nullptr);
    EXPECT_EQ(map.Special(SpecialEntry::SignOn), nullptr);
}

}  // namespace
}  // namespace marten
