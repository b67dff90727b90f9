// tellerctl's override verification: the table of tellers from --verify and
// --verify-file, the routine the override dialog calls, and that no line or
// message ever shows a password.
#include "options.h"
#include "teller_callbacks.h"
#include "verify_table.h"

#include "shell_run.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tellerctl {
namespace {

constexpr const char* kSecret = "hunter2";

// The ID ends at the first colon and the level starts after the last, so a password may hold
// colons: 0007:a:b:c:2 gives a:b:c and level 2. The ID comes back as four digits, 7 as 0007 and
// 00001 as 0001, while blanks in a password are kept.
TEST(VerifyEntry, SplitsAtTheFirstAndTheLastColon) {
    struct Case {
        const char* text;
        const char* id;
        const char* password;
        std::int32_t level;
    };
    for (const Case& c : {Case{"7:secret:4", "0007", "secret", 4},
                          Case{"0007:a:b:c:2", "0007", "a:b:c", 2},
                          Case{"9999::0", "9999", "", 0},
                          Case{"12:pw:-2", "0012", "pw", -2},
                          Case{"00001:pw:+3", "0001", "pw", 3},
                          Case{"1: blanks kept :5", "0001", " blanks kept ", 5}}) {
        auto e = ParseVerifyEntry(c.text);
        ASSERT_TRUE(e) << c.text << ": " << e.error().message;
        EXPECT_EQ(e.value().tellerId, c.id) << c.text;
        EXPECT_EQ(e.value().password, c.password) << c.text;
        EXPECT_EQ(e.value().level, c.level) << c.text;
    }
}

TEST(VerifyEntry, RefusesWhatIsNotATellerAndNeverRepeatsThePassword) {
    struct Case {
        std::string text;
        const char* error;
    };
    const std::string s = kSecret;
    // With one colon the first and the last are the same, so no password lies between them and the
    // shape is refused. That message repeats nothing of the entry, since a part of it could be the
    // password; the others quote just the ID or the level. 2147483648 is one more than an int32_t
    // holds.
    for (const Case& c : {Case{"7:" + s, "expected ID:PASSWORD:LEVEL, such as 7:secret:4"},
                          Case{s, "expected ID:PASSWORD:LEVEL, such as 7:secret:4"},
                          Case{"0:" + s + ":1", "the teller ID must be a number from 1 to 9999, got \"0\""},
                          Case{"10000:" + s + ":1", "the teller ID must be a number from 1 to 9999, got \"10000\""},
                          Case{"-7:" + s + ":1", "the teller ID must be a number from 1 to 9999, got \"-7\""},
                          Case{":" + s + ":1", "the teller ID must be a number from 1 to 9999, got \"\""},
                          Case{"7:" + s + ":", "the level of teller 0007 must be an integer, got \"\""},
                          Case{"7:" + s + ":high", "the level of teller 0007 must be an integer, got \"high\""},
                          Case{"7:" + s + ":4 ", "the level of teller 0007 must be an integer, got \"4 \""},
                          Case{"7:" + s + ":2147483648", "the level of teller 0007 must be an integer, got \"2147483648\""}}) {
        auto e = ParseVerifyEntry(c.text);
        ASSERT_FALSE(e) << c.text;
        EXPECT_EQ(e.error().message, c.error) << c.text;
    }
}

TEST(VerifyTable, AnswersTheLevelOnlyForTheIdAndItsPassword) {
    VerifyTable table;
    ASSERT_TRUE(table.add({"0007", "secret", 4}));
    ASSERT_TRUE(table.add({"0012", "a:b", 2}));
    ASSERT_TRUE(table.add({"0100", "", 1}));
    // The second entry for a teller is refused and the first one stays: below, 0007 still gets 4
    // with its first password.
    auto again = table.add({"0007", "other", 5});
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().message, "teller 0007 is given twice");
    struct Case {
        const char* id;
        const char* password;
        std::int32_t answer;
    };
    // ID and password must match whole and in case, so a letter less, a letter more or a capital
    // is refused. So is 7 for 0007: the padding is done by ParseVerifyEntry, not here. An empty
    // password counts as one, and a blank does not match it.
    for (const Case& c : {Case{"0007", "secret", 4}, Case{"0012", "a:b", 2}, Case{"0100", "", 1},
                          Case{"0007", "Secret", kNotAccepted}, Case{"0007", "secre", kNotAccepted},
                          Case{"0007", "secrets", kNotAccepted}, Case{"0007", "", kNotAccepted},
                          Case{"7", "secret", kNotAccepted}, Case{"0008", "secret", kNotAccepted},
                          Case{"0100", " ", kNotAccepted}})
        EXPECT_EQ(table.answer(c.id, c.password), c.answer) << c.id << " / " << c.password;
}

// What the routine printed, with the table and authority given.
struct Verification {
    std::int32_t answer;
    std::string line;
};

Verification callVerify(const char* id, const char* password) {
    std::FILE* out = std::tmpfile();
    SetCallbackOutput(out);
    // The compiler cannot check this cast, so the signature has to stay the same as that of the
    // routine CallbackRoutine hands out for 1.
    auto* routine = reinterpret_cast<std::int32_t (*)(const char*, const char*)>(CallbackRoutine(1));
    Verification v{routine(id, password), ""};
    // Done before the file is closed, so that the callbacks are not left with a pointer to a
    // closed stream.
    SetCallbackOutput(nullptr);
    std::rewind(out);
    char buf[512];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, out)) v.line.append(buf, n);
    std::fclose(out);
    return v;
}

TEST(VerifyCallback, AnswersFromTheTableOrElseTheAuthorityAndShowsNoPassword) {
    VerifyTable empty;
    SetVerifierTable(empty);
    // The table and the authority are shared by the whole process. While the table is empty the
    // authority answers, so 0042 gets 3 without being listed anywhere.
    SetVerifierAuthority(3);
    Verification anyone = callVerify("0042", kSecret);
    EXPECT_EQ(anyone.answer, 3);
    EXPECT_EQ(anyone.line, "{\"callback\":\"verify\",\"teller\":\"0042\",\"result\":3}\n");

    VerifyTable tellers;
    ASSERT_TRUE(tellers.add({"0007", kSecret, 5}));
    // With an entry in the table the authority no longer counts, although it is still set to 3:
    // 0042 now gets -1.
    SetVerifierTable(tellers);
    struct Case {
        const char* id;
        const char* password;
        std::int32_t answer;
    };
    // A null ID or password is answered with -1, and a null ID is printed as an empty string.
    for (const Case& c : {Case{"0007", kSecret, 5}, Case{"0007", "hunter", -1}, Case{"0042", kSecret, -1},
                          Case{"0007", nullptr, -1}, Case{nullptr, kSecret, -1}}) {
        Verification v = callVerify(c.id, c.password);
        EXPECT_EQ(v.answer, c.answer) << (c.id ? c.id : "(null)");
        EXPECT_EQ(v.line, "{\"callback\":\"verify\",\"teller\":\"" + std::string(c.id ? c.id : "") +
                              "\",\"result\":" + std::to_string(c.answer) + "}\n");
        // The shorter search text finds the full password as well as the cut-off form tried in the
        // second row.
        EXPECT_EQ(v.line.find("hunter"), std::string::npos);
    }
    // Puts the shared state back to an empty table and an authority of 1 for tests that run later
    // in this process.
    SetVerifierTable(empty);
    SetVerifierAuthority(1);
}

TEST(VerifyOptions, BuildTheTableAndNameWhatIsWrong) {
    auto o = ParseOptions({"--verify", "7:" + std::string(kSecret) + ":4", "--verify=12:a:b:2", "GetType"});
    ASSERT_TRUE(o) << o.error().message;
    EXPECT_EQ(o.value().verify.answer("0007", kSecret), 4);
    EXPECT_EQ(o.value().verify.answer("0012", "a:b"), 2);
    EXPECT_FALSE(o.value().authorityGiven);

    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    const std::string entry = "7:" + std::string(kSecret) + ":4";
    // The option's name goes before the message of the entry parser or the table. In the fourth
    // row 7 and 0007 are one teller once padded, hence the duplicate. The last two rows give the
    // conflicting options in either order, and the test creates no t.txt: the conflict is
    // reported, not a missing file.
    for (const Case& c :
         {Case{{"--verify"}, "--verify needs ID:PASSWORD:LEVEL"},
          Case{{"--verify", "7:" + std::string(kSecret)}, "--verify: expected ID:PASSWORD:LEVEL, such as 7:secret:4"},
          Case{{"--verify", "7:" + std::string(kSecret) + ":x"}, "--verify: the level of teller 0007 must be an integer, got \"x\""},
          Case{{"--verify", entry, "--verify", "0007:other:1"}, "--verify: teller 0007 is given twice"},
          Case{{"--verify-file"}, "--verify-file needs a file"},
          Case{{"--authority", "4", "--verify", entry},
               "--authority answers for every teller when there is no --verify table; give one or the other"},
          Case{{"--verify-file", "t.txt", "--authority=4"},
               "--authority answers for every teller when there is no --verify table; give one or the other"}}) {
        auto bad = ParseOptions(c.args);
        ASSERT_FALSE(bad) << c.args.front();
        EXPECT_EQ(bad.error().message, c.error);
    }
}

class VerifyFile : public ::testing::Test {
protected:
    VerifyFile() {
        char pattern[] = "/tmp/tellerctl-verify-XXXXXX";
        dir = mkdtemp(pattern);
    }
    ~VerifyFile() override { std::filesystem::remove_all(dir); }
    // Each call overwrites the same path. chmod is needed because the mode of a new file depends
    // on the umask and an existing file keeps the mode it had, so a row would otherwise inherit
    // the mode of the row before it.
    std::string file(const std::string& text, mode_t mode = 0600) {
        std::string path = dir + "/tellers.txt";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        chmod(path.c_str(), mode);
        return path;
    }
    std::string dir;
};

TEST_F(VerifyFile, ReadsOneTellerALine) {
    // Mixes both kinds of line end with a comment, a blank line and a last line that has no line
    // feed. The carriage return must come off before parsing, as a level of 4 with a character
    // after it is not an integer.
    std::string path = file("# the branch's tellers\r\n7:" + std::string(kSecret) + ":4\r\n\n0012:a:b:2");
    VerifyTable table;
    auto loaded = LoadVerifyFile(path, table);
    ASSERT_TRUE(loaded) << loaded.error().message;
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(table.answer("0007", kSecret), 4);
    EXPECT_EQ(table.answer("0012", "a:b"), 2);
}

TEST_F(VerifyFile, RefusesAFileOthersMayReadOrABadLineByNumberWithoutThePassword) {
    const std::string s = kSecret;
    struct Case {
        std::string text;
        mode_t mode;
        std::string error;   // after the path
    };
    for (const Case& c : {Case{"7:" + s + ":4\n", 0644, ": group or others may read it (mode 0644); chmod 600 it"},
                          Case{"7:" + s + ":4\n", 0660, ": group or others may read it (mode 0660); chmod 600 it"},
                          Case{"7:" + s + ":4\n8:" + s + "\n", 0600, ":2: expected ID:PASSWORD:LEVEL, such as 7:secret:4"},
                          Case{"7:" + s + ":4\n# x\n7:" + s + ":5\n", 0600, ":3: teller 0007 is given twice"},
                          Case{"7:" + s + ":four\n", 0600, ":1: the level of teller 0007 must be an integer, got \"four\""}}) {
        std::string path = file(c.text, c.mode);
        VerifyTable table;
        auto loaded = LoadVerifyFile(path, table);
        ASSERT_FALSE(loaded) << c.error;
        EXPECT_EQ(loaded.error().message, path + c.error);
    }
    VerifyTable table;
    EXPECT_FALSE(LoadVerifyFile(dir + "/missing.txt", table));
    // mkdtemp creates the directory with mode 0700, so the check for group and others passes it
    // and the refusal has to come from elsewhere.
    EXPECT_FALSE(LoadVerifyFile(dir, table)) << "a directory";
}

TEST_F(VerifyFile, TellerctlStopsBeforeCreatingTheObjectAndPrintsNoPassword) {
    using tools_test::runShell;
    std::string open = file("7:" + std::string(kSecret) + ":4\n", 0644);
    struct Case {
        std::string args;
        std::string error;
    };
    for (const Case& c : {Case{"--verify 7:" + std::string(kSecret) + ":x", "--verify: the level of teller 0007 must be an integer"},
                          Case{"--verify-file " + open, "chmod 600 it"}}) {
        // 2>&1 joins the messages to the output, so the search for the password below covers both
        // streams.
        auto r = runShell("cd " + dir + " && CORVID_WINDOWS_DIR=" + dir + " " CORVID_TELLERCTL " " + c.args + " GetType 2>&1");
        EXPECT_EQ(r.status, 2) << r.out;
        EXPECT_NE(r.out.find(c.error), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find(kSecret), std::string::npos) << r.out;
    }
}

}  // namespace
}  // namespace tellerctl
