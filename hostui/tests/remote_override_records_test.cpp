/*
 * Checks the byte layout of the request and answer records and the building of the mailbox file
 * names, without touching a file. Each test walks a table of inputs, most of them at an edge:
 * fields too long, too short, cut by a zero byte or not terminated. The expected bytes are spelled
 * out by hand, so a moved field fails here before two stations misread each other.
 */
#include "remote_override/mailbox_names.h"
#include "remote_override/override_records.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace marten::remote {
namespace {

// Built from the range, so zero bytes inside the record are kept and compared.
std::string Bytes(const RequestRecord& r) { return std::string(r.begin(), r.end()); }

TEST(RemoteOverrideRecords, TheRequestIsThirtyOneBytesAsTheSupervisorReadsThem) {
    struct Case {
        char level;
        std::string tellerId;
        std::string bytes;
    };
    const std::string z(1, '\0');
    // "12" gives 5 bytes of level and padded number, 16 of text and 10 zeros, 31 in all. "123456"
    // is cut to its first four digits in both places, and a number ends at its first zero byte, so
    // the 99 behind it is dropped.
    const std::vector<Case> cases = {
        {'4', "0042", "40042Teller Number 0042" + std::string(8, '\0')},
        {'4', "12", "412" + z + z + "Teller Number 12" + std::string(10, '\0')},
        {'9', "123456", "91234Teller Number 1234" + std::string(8, '\0')},
        {'4', std::string("7\0" "99", 4), "47" + std::string(3, '\0') + "Teller Number 7" + std::string(11, '\0')},
        {'4', "", "4" + std::string(4, '\0') + "Teller Number " + std::string(12, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tellerId);
        const RequestRecord r = BuildRequest(c.level, c.tellerId);
        ASSERT_EQ(c.bytes.size(), kRequestBytes);
        EXPECT_EQ(Bytes(r), c.bytes);
        EXPECT_EQ(r[30], 0) << "the text field ends with a zero byte";
    }
}

TEST(RemoteOverrideRecords, AnAnswerIsReadNoFurtherThanItsBytes) {
    struct Case {
        std::string bytes;
        char code;
        std::string number, name, note;
    };
    std::string full(98, 'n');
    full[0] = 'A';
    full.replace(1, 4, "0042");
    // In the first case 9 and 22 bytes bring the note to offset 31, and the bytes after each zero
    // must not show. The split literal "A0\0" "42Bo" keeps \042 from being read as one octal
    // escape. Unterminated texts stop at their field's width, 26 for the name and 67 for the note.
    const std::vector<Case> cases = {
        {std::string("A0042Ann\0", 9) + std::string(22, 'x') + std::string("Fine.\0rest", 10), 'A', "0042", "Ann",
         "Fine."},
        {"", '\0', "", "", ""},
        {"D", 'D', "", "", ""},
        {"A00", 'A', "00", "", ""},
        {std::string("A0\0" "42Bo", 7), 'A', "0", "Bo", ""},
        {"W0042" + std::string(26, 'N'), 'W', "0042", std::string(26, 'N'), ""},   // name unterminated
        {full, 'A', "0042", std::string(26, 'n'), std::string(67, 'n')},          // nothing terminated
        {full + "beyond", 'A', "0042", std::string(26, 'n'), std::string(67, 'n')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.bytes));
        const Answer a = ParseAnswer(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size());
        EXPECT_EQ(a.code, c.code);
        EXPECT_EQ(a.number, c.number);
        EXPECT_EQ(a.name, c.name);
        EXPECT_EQ(a.note, c.note);
    }
    EXPECT_EQ(AnswerNote({'A', "0042", "Ann", "Fine."}), "Ann received your request.\nFine.");
}

TEST(RemoteOverrideRecords, TheTellerNumberReadsAsAnIntegerField) {
    // Leading blanks are skipped, reading stops at the first character that is no digit, and a
    // text without a number gives 0.
    const std::vector<std::pair<std::string, int>> cases = {
        {"0042", 42}, {"9999", 9999}, {"  7", 7}, {"12ab", 12}, {"abcd", 0}, {"", 0}, {"-3", -3}};
    for (const auto& [text, value] : cases) EXPECT_EQ(TellerNumberValue(text), value) << text;
}

TEST(RemoteOverrideMailboxNames, TheStationNamesEveryFileAndLongNamesAreRefused) {
    struct Case {
        std::string directory, station;
        std::optional<std::string> request;   // nullopt: refused
        std::string message, answer, picture;
    };
    // "/mnt/f/mail" has 11 characters and "/RSO-REQ." 9, which leaves 9 for the station: branch012
    // fits and branch0123 makes 30. An empty directory is refused as well.
    const std::vector<Case> cases = {
        {"/srv", "1", "/srv/RSO-REQ.1", "/srv/RSO-MSG.1", "/srv/RSO-ANS.1", "/srv/1.bmp"},
        {"/srv/", "1", "/srv/RSO-REQ.1", "/srv/RSO-MSG.1", "/srv/RSO-ANS.1", "/srv/1.bmp"},
        {"/mnt/f/mail", "branch01", "/mnt/f/mail/RSO-REQ.branch01", "/mnt/f/mail/RSO-MSG.branch01",
         "/mnt/f/mail/RSO-ANS.branch01", "/mnt/f/mail/branch01.bmp"},
        // 29 characters exactly, then one more.
        {"/mnt/f/mail", "branch012", "/mnt/f/mail/RSO-REQ.branch012", "/mnt/f/mail/RSO-MSG.branch012",
         "/mnt/f/mail/RSO-ANS.branch012", "/mnt/f/mail/branch012.bmp"},
        {"/mnt/f/mail", "branch0123", std::nullopt, "", "", ""},
        {"/mnt/f/mail/", "branch0123", std::nullopt, "", "", ""},
        {"", "1", std::nullopt, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.directory + " " + c.station);
        const std::optional<MailboxNames> names = MailboxNamesFor(c.directory, c.station);
        ASSERT_EQ(names.has_value(), c.request.has_value());
        if (!names) continue;
        EXPECT_EQ(names->request, *c.request);
        EXPECT_EQ(names->message, c.message);
        EXPECT_EQ(names->answer, c.answer);
        EXPECT_EQ(names->picture, c.picture);
        for (const std::string* aside : {&names->requestAside, &names->messageAside}) {
            // rfind from position 0 tests for a prefix. A file aside in the same directory can be
            // renamed into place without being copied.
            EXPECT_EQ(aside->rfind(names->directory, 0), 0u) << *aside << ": beside the files it becomes";
            EXPECT_NE(*aside, names->request);
            EXPECT_NE(*aside, names->message);
            EXPECT_NE(*aside, names->answer);
        }
    }
}

}  // namespace
}  // namespace marten::remote
