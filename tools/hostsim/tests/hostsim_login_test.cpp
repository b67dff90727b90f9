// The login dialogue and where its credentials come from.
#include "credentials.h"
#include "login_dialog.h"

#include "hostsim_process.h"

#include <gtest/gtest.h>

namespace hostsim {
namespace {

TEST(LoginDialog, TakesAnyUserWithoutCredentials) {
    // Without credentials a non-empty name is enough and no password is asked for. An empty line
    // just brings the prompt again.
    LoginDialog login(std::nullopt, "BANNER\r\n");
    EXPECT_EQ(login.start(), "BANNER\r\nlogin: ");
    LoginStep empty = login.line("");
    EXPECT_EQ(empty.output, "login: ");
    EXPECT_FALSE(empty.loggedIn);
    LoginStep step = login.line("teller1");
    EXPECT_TRUE(step.loggedIn);
    EXPECT_FALSE(login.passwordNext());
}

TEST(LoginDialog, AsksForThePasswordAndRefusesAWrongPair) {
    struct Case {
        const char* user;
        const char* password;
        bool accepted;
    };
    // Apart from the right pair, these are near misses: a prefix, a trailing space, another letter
    // case, another user and an empty password.
    for (const Case& c : {Case{"teller", "s3cret", true}, Case{"teller", "s3cre", false},
                          Case{"teller", "s3cret ", false}, Case{"Teller", "s3cret", false},
                          Case{"other", "s3cret", false}, Case{"teller", "", false}}) {
        LoginDialog login(Credentials{"teller", "s3cret"}, "");
        // The password is asked for whatever the name is, so the prompt doesn't tell a caller
        // which user exists.
        LoginStep asked = login.line(c.user);
        EXPECT_EQ(asked.output, "Password: ");
        EXPECT_TRUE(login.passwordNext());
        LoginStep answered = login.line(c.password);
        EXPECT_EQ(answered.loggedIn, c.accepted) << c.user << ":" << c.password;
        EXPECT_EQ(answered.output, c.accepted ? "\r\n" : "\r\nLogin incorrect\r\nlogin: ");
        // The note must not contain the password. An empty one is left out because find("")
        // matches at position 0 in whatever string it searches.
        if (*c.password) {
            EXPECT_EQ(answered.note.find(c.password), std::string::npos) << answered.note;
        }
    }
}

TEST(LoginDialog, GivesUpAfterThreeRefusals) {
    LoginDialog login(Credentials{"teller", "s3cret"}, "");
    // One attempt is a name and a password together. Only the last refusal sets giveUp, and its
    // output carries no new login prompt.
    for (int i = 1; i <= LoginDialog::kAttempts; ++i) {
        login.line("teller");
        LoginStep step = login.line("wrong");
        EXPECT_EQ(step.giveUp, i == LoginDialog::kAttempts) << i;
        EXPECT_EQ(step.output.ends_with("login: "), i < LoginDialog::kAttempts) << i;
    }
}

// Prefixes are tried in both orders, so a comparison that stops at the end of either string would
// be noticed.
TEST(SecretEquals, ComparesWholeStrings) {
    EXPECT_TRUE(SecretEquals("abc", "abc"));
    EXPECT_TRUE(SecretEquals("", ""));
    EXPECT_FALSE(SecretEquals("abc", "abd"));
    EXPECT_FALSE(SecretEquals("abc", "ab"));
    EXPECT_FALSE(SecretEquals("ab", "abc"));
    EXPECT_FALSE(SecretEquals("", "a"));
}

TEST(Credentials, ReadsOneUserPasswordLine) {
    struct Case {
        const char* text;
        const char* user;       // nullptr: an error
        const char* password;
        const char* error;
    };
    // The first colon separates the two parts, so "teller:a:b" gives the password "a:b". One line
    // end, LF or CR LF, is dropped from the end; text on a second line is an error.
    for (const Case& c : {Case{"teller:s3cret", "teller", "s3cret", ""},
                          Case{"teller:s3cret\n", "teller", "s3cret", ""},
                          Case{"teller:s3cret\r\n", "teller", "s3cret", ""},
                          Case{"teller:a:b", "teller", "a:b", ""},
                          Case{"teller", nullptr, nullptr, "no ':'"},
                          Case{":s3cret", nullptr, nullptr, "user name is empty"},
                          Case{"teller:", nullptr, nullptr, "password is empty"},
                          Case{"teller\ns3cret\n", nullptr, nullptr, "one line"}}) {
        auto got = ParseCredentials(c.text, "login.txt");
        if (!c.user) {
            ASSERT_FALSE(got) << c.text;
            EXPECT_NE(got.error().message.find(c.error), std::string::npos) << got.error().message;
            // The second argument of ParseCredentials is the name that the message opens with,
            // which tells the user where the bad text came from.
            EXPECT_TRUE(got.error().message.starts_with("login.txt: ")) << got.error().message;
            continue;
        }
        ASSERT_TRUE(got) << c.text << ": " << got.error().message;
        EXPECT_EQ(got.value().user, c.user);
        EXPECT_EQ(got.value().password, c.password);
    }
}

TEST(Credentials, RefusesAFileOthersCanRead) {
    test::TempDir dir;
    // Same content, different mode: 0644 lets group and others read the file, 0600 the owner
    // alone.
    std::string open = dir.file("open.txt", "teller:s3cret\n", 0644);
    std::string closed = dir.file("closed.txt", "teller:s3cret\n", 0600);

    auto refused = LoadCredentials(open, nullptr);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().message.find("chmod 600"), std::string::npos) << refused.error().message;
    // The refusal names the remedy but must not quote what the file holds.
    EXPECT_EQ(refused.error().message.find("s3cret"), std::string::npos);

    // When both sources are given, the file wins: the user is "teller" and not "env".
    auto fromFile = LoadCredentials(closed, "env:pw");
    ASSERT_TRUE(fromFile) << fromFile.error().message;
    EXPECT_EQ(fromFile.value()->user, "teller");

    auto fromEnv = LoadCredentials(std::nullopt, "env:pw");
    ASSERT_TRUE(fromEnv);
    EXPECT_EQ(fromEnv.value()->password, "pw");

    // Having no source is a success that holds an empty optional, which callers must tell apart
    // from an error.
    auto none = LoadCredentials(std::nullopt, nullptr);
    ASSERT_TRUE(none);
    EXPECT_FALSE(none.value().has_value());

    auto missing = LoadCredentials(dir.path() + "/missing.txt", nullptr);
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().message.find("cannot open the login file: No such file or directory"), std::string::npos)
        << missing.error().message;
    // The temporary directory has mode 0700, so a check of the group and other permission bits
    // alone would let it pass.
    EXPECT_FALSE(LoadCredentials(dir.path(), nullptr));   // a directory
}

}  // namespace
}  // namespace hostsim
