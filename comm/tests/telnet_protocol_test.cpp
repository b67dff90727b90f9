// The Telnet tables as data: every option and command code, with the names the
// trace log shows and the answers the host gets.
#include "comm/telnet/telnet_protocol.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace plover {
namespace {

// Option names by code 0..40, then 255.
const std::array<std::string_view, 42> kExpectedOptionNames{
    "XMIT-BINARY", "ECHO", "RECONNECTION", "SUPPRESS-GA", "APPROX-MSG-SIZE", "STATUS",
    "TIMING-MARK", "RCTE", "OUTPUT-LINE-WIDTH", "OUTPUT-PAGE-SIZE", "NAOCRD", "NAOHTS",
    "NAOHTD", "NAOFFD", "NAOVTS", "NAOVTD ", "NAOLFD", "EXTEND-ASCII", "LOGOUT", "BM", "DET",
    "SUPDUP", "SUPDUP-OUTPUT", "SEND-LOCATION", "TERMINAL-TYPE", "END-OF-RECORD", "TUID",
    "OUTMRK", "TTYLOC", "3270-REGIME", "X.3-PAD", "NAWS", "TERMINAL-SPEED",
    "TOGGLE-FLOW-CONTROL", "LINEMODE", "XDISPLOC", "ENVIRONMENT", "AUTHENTICATION",
    "ENCRYPTION", "NEW-ENVIRON", "TN3270E", "EXOPL"};

// Index and code agree through row 40; the table's last row, index 41, holds code 255.
int expectedCodeOfRow(std::size_t row) { return row < 41 ? static_cast<int>(row) : 255; }

TEST(TelnetOptionTable, RowsAreTheOptionsInOrderWithTheirTraceNames) {
    const auto table = OptionTable();
    // Must stop the test on a mismatch: the loop runs to the table's size and indexes the expected
    // names with it, so a longer table would read past them.
    ASSERT_EQ(table.size(), kExpectedOptionNames.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_EQ(table[i].code, expectedCodeOfRow(i));
        // The match is exact, so the trailing space in row 15's "NAOVTD " counts.
        EXPECT_EQ(table[i].name, kExpectedOptionNames[i]);
    }
}

TEST(TelnetOptionTable, FindOptionFindsExactlyTheTableCodes) {
    // Runs past both ends of a byte as well as through the gap 41..254. A lookup that cut its
    // argument to a byte would take 256 for option 0, or -1 for 255, and fail here.
    for (int code = -2; code <= 300; ++code) {
        SCOPED_TRACE("code " + std::to_string(code));
        const OptionRow* row = FindOption(code);
        if ((code >= 0 && code <= 40) || code == 255) {
            // Ends the test on null, since the next line dereferences the row.
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->code, code);
        } else {
            EXPECT_EQ(row, nullptr);
        }
    }
}

// We refuse everything except: no answer to WILL XMIT-BINARY, the DO
// SUPPRESS-GA that acknowledges our offer, DO to the host's WILL SUPPRESS-GA,
// and WILL to DO TERMINAL-TYPE.
TEST(TelnetOptionTable, AnswersRefuseAllButTheThreeAgreedOptions) {
    struct Exception {
        int code;
        std::uint8_t toDo;
        std::uint8_t toWill;
    };
    // Each entry gives both answers, even the half that equals the default: 0 still answers DO
    // with WONT, and 24 still answers WILL with DONT.
    const Exception exceptions[] = {
        {0, kWont, kNoAnswer},
        {3, kNoAnswer, kDo},
        {24, kWill, kDont},
    };
    for (const OptionRow& row : OptionTable()) {
        SCOPED_TRACE(std::string(row.name));
        // Start from refusal; a code with no entry above, such as 1, keeps WONT and DONT.
        std::uint8_t toDo = kWont;
        std::uint8_t toWill = kDont;
        for (const Exception& e : exceptions) {
            if (e.code == row.code) {
                toDo = e.toDo;
                toWill = e.toWill;
            }
        }
        EXPECT_EQ(row.answerToDo, toDo);
        EXPECT_EQ(row.answerToWill, toWill);
    }
}

TEST(TelnetCommandNames, NamedCommandsAndUndefinedForEveryOtherByte) {
    const std::array<std::string_view, 15> names{"SE", "NOP", "DM", "BRK", "IP", "AO", "AYT", "EC",
                                                 "EL", "GA", "SB", "WILL", "WONT", "DO", "DONT"};
    // An int counter, because a byte would wrap from 255 to 0 and the loop would not end.
    for (int code = 0; code <= 255; ++code) {
        SCOPED_TRACE("code " + std::to_string(code));
        // The range test keeps the index within the 15 names: 250 gives names[10], "SB", while 255
        // falls outside and is UNDEFINED.
        const std::string_view expected =
            code >= 240 && code <= 254 ? names[static_cast<std::size_t>(code - 240)] : "UNDEFINED";
        EXPECT_EQ(CommandName(static_cast<std::uint8_t>(code)), expected);
    }
    // Catches surplus rows, such as duplicates, that lookups by code might not reveal.
    EXPECT_EQ(CommandNameTable().size(), names.size());
}

TEST(TelnetFixedSequences, BytesOnTheWire) {
    const unsigned char query[] = {255, 250, 24, 1, 255, 240};
    const unsigned char answer[] = {255, 250, 24, 0, 'A', 'N', 'S', 'I', 255, 240};
    EXPECT_EQ(kTerminalTypeQuery, std::string_view(reinterpret_cast<const char*>(query), sizeof query));
    // The size is passed explicitly because the fourth byte is zero; a view made from the pointer
    // alone would end after three bytes.
    EXPECT_EQ(kTerminalTypeAnswer, std::string_view(reinterpret_cast<const char*>(answer), sizeof answer));
    EXPECT_EQ(kAreYouThereAnswer, std::string_view("STILL HERE\r\n"));
}

}  // namespace
}  // namespace plover
