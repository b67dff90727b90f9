/*
 * Pins down how INI profiles are read, changed, deleted from and listed, by running the profile
 * calls on real files in a temporary directory. Most tests are tables: a case writes the file's
 * text, makes one call, then compares the returned value or the file's exact bytes, so a lost
 * comment, blank line or line ending counts as a failure. Others cover what lies around the text:
 * finding a file whatever its case, the lock file, symbolic links, permissions and failures that
 * must leave the old content alone. The last one goes through ModuleApp, which puts its own file
 * name in front of the same calls.
 */
#include "platform/config/profile.h"

#include "platform/automation/module_app.h"
#include "temp_windows_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <sys/stat.h>

namespace plat {
namespace {

namespace fs = std::filesystem;

class ProfileTest : public ::testing::Test {
protected:
    // Bare names such as "test.ini" are looked up in this directory. GoogleTest builds a new
    // fixture for every test, so no file passes from one test to another, though the cases of one
    // table reuse the same file.
    testing::TempWindowsDir dir;
};

struct ReadCase {
    const char* name;
    const char* text;
    const char* section;
    const char* key;
    // Limits the default as well as a found value: "dflt" with a limit of 2 comes back as "df".
    std::size_t maxChars;
    const char* expected;   // the default is "dflt"
};

TEST_F(ProfileTest, ReadsStringsLikeTheWindowsProfileCalls) {
    // Blanks are trimmed before a pair of quotes is removed, so blanks inside the quotes survive.
    // The first '=' ends the key, which makes "k=a=b" the value "a=b". A section seen again
    // continues the earlier one, whereas a '[' line without ']' is ignored and the keys after it
    // stay in the section already open.
    const ReadCase cases[] = {
        {"plain", "[s]\nk=v\n", "s", "k", 4096, "v"},
        {"missing key", "[s]\nk=v\n", "s", "other", 4096, "dflt"},
        {"missing section", "[s]\nk=v\n", "t", "k", 4096, "dflt"},
        {"names ignore case", "[Host]\nPort=23\n", "HOST", "port", 4096, "23"},
        {"blanks around names and value", "  [ s ]  \n\t k  =  v w \t\n", "s", "k", 4096, "v w"},
        {"blanks around the asked names", "[s]\nk=v\n", " s ", " k ", 4096, "v"},
        {"double quotes removed", "[s]\nk=\" v \"\n", "s", "k", 4096, " v "},
        {"single quotes removed", "[s]\nk='v'\n", "s", "k", 4096, "v"},
        {"unmatched quotes kept", "[s]\nk=\"v'\n", "s", "k", 4096, "\"v'"},
        {"empty value is not the default", "[s]\nk=\n", "s", "k", 4096, ""},
        {"value holds '='", "[s]\nk=a=b\n", "s", "k", 4096, "a=b"},
        {"CR LF lines", "[s]\r\nk=v\r\n", "s", "k", 4096, "v"},
        {"last line without newline", "[s]\nk=v", "s", "k", 4096, "v"},
        {"cut to maxChars", "[s]\nk=abcdef\n", "s", "k", 3, "abc"},
        {"default cut to maxChars", "[s]\n", "s", "k", 2, "df"},
        {"first of two keys", "[s]\nk=1\nk=2\n", "s", "k", 4096, "1"},
        {"repeated section is one", "[s]\na=1\n[t]\n[S]\nk=2\n", "s", "k", 4096, "2"},
        {"key before any section", "k=v\n[s]\n", "s", "k", 4096, "dflt"},
        {"comment is no key", "[s]\n;k=v\n", "s", "k", 4096, "dflt"},
        {"line without '='", "[s]\nk\n", "s", "k", 4096, "dflt"},
        {"'[' without ']' opens nothing", "[s]\n[t\nk=v\n", "t", "k", 4096, "dflt"},
        {"'[' without ']' ends nothing", "[s]\n[t\nk=v\n", "s", "k", 4096, "v"},
        {"empty key asked", "[s]\n=v\n", "s", "", 4096, "dflt"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces what the previous case left, so the order of the table doesn't matter.
        dir.write("test.ini", c.text);
        EXPECT_EQ(getProfileString("test.ini", c.section, c.key, "dflt", c.maxChars), c.expected);
    }
}

TEST_F(ProfileTest, MissingOrUnreadableFilesReadAsDefaults) {
    EXPECT_EQ(getProfileString("none.ini", "s", "k", "dflt"), "dflt");
    EXPECT_EQ(getProfileInt("none.ini", "s", "k", 7), 7);
    EXPECT_TRUE(profileSections("none.ini").empty());
    // Linux lets a folder be opened for reading but fails the read itself, so this covers a later
    // failure than a missing file does.
    fs::create_directory(dir.file("folder.ini"));
    EXPECT_EQ(getProfileString("folder.ini", "s", "k", "dflt"), "dflt");
}

TEST_F(ProfileTest, ReadsTheLeadingIntegerWithItsSign) {
    // Reading stops at the first character that isn't a digit, so "0x10" is 0, not 16. A sign must
    // stand directly before a digit. A number outside int gives the default and is not clamped:
    // 2147483648 is one more than INT_MAX. No valid case equals -99, so the default can't pass for
    // a parsed value.
    const std::pair<const char*, int> cases[] = {
        {"12abc", 12},    {"-7", -7},   {"+3", 3},         {" 42 ", 42},
        {"abc", -99},     {"", -99},    {"- 5", -99},      {"--5", -99},
        {"0x10", 0},      {"2147483647", INT_MAX},         {"-2147483648", INT_MIN},
        {"2147483648", -99},            {"-2147483649", -99}, {"99999999999999999999", -99},
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value);
        dir.write("test.ini", std::string("[s]\nk=") + value + "\n");
        EXPECT_EQ(getProfileInt("test.ini", "s", "k", -99), expected);
    }
}

struct WriteCase {
    const char* name;
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
};

TEST_F(ProfileTest, WritesKeepEveryOtherLine) {
    // A changed line keeps its indentation, the spacing before its value and its own line ending,
    // but loses blanks after the value. A new key follows the section's last line that isn't
    // blank, comments included. A new section goes to the end after one blank line, unless the
    // file is empty. Added lines take the file's CR LF style. With a repeated section the key is
    // changed where it stands, even in the second part.
    const WriteCase cases[] = {
        {"empty file", "", "s", "k", "v", "[s]\nk=v\n"},
        {"changes only the value", "; top\n[s]\n  k = old \n\nx=1\n", "s", "k", "new",
         "; top\n[s]\n  k = new\n\nx=1\n"},
        {"to an empty value", "[s]\nk = old\n", "s", "k", "", "[s]\nk =\n"},
        {"matches without case", "[Sect]\nKey=1\n", "SECT", "key", "2", "[Sect]\nKey=2\n"},
        {"new key before the section's blank lines", "[a]\nx=1\n\n[b]\ny=2\n", "a", "z", "3",
         "[a]\nx=1\nz=3\n\n[b]\ny=2\n"},
        {"new key after a comment", "[a]\nx=1\n; end of a\n", "a", "z", "3",
         "[a]\nx=1\n; end of a\nz=3\n"},
        {"new key in an empty section", "[a]\n", "a", "z", "3", "[a]\nz=3\n"},
        {"new section at the end", "[a]\nx=1\n", "b", "k", "v", "[a]\nx=1\n\n[b]\nk=v\n"},
        {"no newline at the end", "[a]\nx=1", "a", "k", "v", "[a]\nx=1\nk=v\n"},
        {"new section, no newline at the end", "[a]\nx=1", "b", "k", "v",
         "[a]\nx=1\n\n[b]\nk=v\n"},
        {"CR LF style kept", "[a]\r\nx=1\r\n", "a", "y", "2", "[a]\r\nx=1\r\ny=2\r\n"},
        {"CR LF for a new section", "[a]\r\nx=1\r\n", "b", "y", "2",
         "[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n"},
        {"mixed endings kept", "[a]\r\nx=1\ny=1\r\n", "a", "x", "2", "[a]\r\nx=2\ny=1\r\n"},
        {"malformed lines kept", "junk\n[a]\nnoequals\n[broken\nx=1\n", "a", "x", "2",
         "junk\n[a]\nnoequals\n[broken\nx=2\n"},
        {"second of two sections", "[a]\nx=1\n[A]\ny=1\n", "a", "y", "2", "[a]\nx=1\n[A]\ny=2\n"},
        {"trimmed names", "[a]\nx=1\n", " a ", " y ", "2", "[a]\nx=1\ny=2\n"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("test.ini", c.before);
        // An assertion, since comparing the file after a failed write would say nothing; it also
        // ends the remaining cases.
        ASSERT_TRUE(writeProfileString("test.ini", c.section, c.key, c.value).ok());
        EXPECT_EQ(dir.read("test.ini"), c.after);
    }
}

TEST_F(ProfileTest, WriteCreatesTheFileAndReadsBack) {
    ASSERT_TRUE(writeProfileString("new.ini", "s", "k", "v").ok());
    EXPECT_EQ(dir.read("new.ini"), "[s]\nk=v\n");
    EXPECT_EQ(getProfileString("new.ini", "S", "K", ""), "v");
}

TEST_F(ProfileTest, FileNamesIgnoreCase) {
    dir.write("CORVID.INI", "[s]\nk=1\n");
    EXPECT_EQ(getProfileString("corvid.ini", "s", "k", ""), "1");
    // The write must find CORVID.INI and change it there. Creating a second file under the asked
    // spelling would split the settings, which the exists() check below rules out.
    ASSERT_TRUE(writeProfileString("Corvid.ini", "s", "k", "2").ok());
    EXPECT_EQ(dir.read("CORVID.INI"), "[s]\nk=2\n");
    EXPECT_FALSE(dir.exists("Corvid.ini"));
    EXPECT_EQ(resolveProfilePath("corvid.INI"), dir.file("CORVID.INI"));
    // A path is used as is, but its file name still ignores case.
    EXPECT_EQ(getProfileString(dir.file("Corvid.Ini"), "s", "k", ""), "2");
    // With no match in any case the path comes back as asked, so a later write can create the file
    // under that name.
    EXPECT_EQ(resolveProfilePath(dir.path() + "/missing.ini"), dir.path() + "/missing.ini");
}

// Needs a file system that tells case apart, as both files exist side by side.
TEST_F(ProfileTest, ExactSpellingWinsOverOtherCases) {
    dir.write("a.ini", "[s]\nk=lower\n");
    dir.write("A.INI", "[s]\nk=upper\n");
    EXPECT_EQ(getProfileString("A.INI", "s", "k", ""), "upper");
    EXPECT_EQ(getProfileString("a.ini", "s", "k", ""), "lower");
    // Neither file is spelled this way, so byte order decides: 'A' (0x41) comes before 'a' (0x61).
    EXPECT_EQ(getProfileString("A.ini", "s", "k", ""), "upper");   // first in byte order
}

TEST_F(ProfileTest, RejectsNamesAndValuesThatWouldReadBackAsSomethingElse) {
    // Written out, each of these would change the file's structure: ']' ends a header early, '='
    // in a key moves the split, a leading '[' or ';' makes the key line a header or a comment, and
    // a line break starts a new line.
    const char* const cases[][3] = {
        {"", "k", "v"},  {"a]b", "k", "v"},  {"a\nb", "k", "v"}, {"s", "", "v"},
        {"s", "a=b", "v"}, {"s", "[k", "v"}, {"s", ";k", "v"},   {"s", "k\rx", "v"},
        {"s", "k", "a\nb"}, {"s", "k", "a\rb"},
    };
    dir.write("test.ini", "[s]\nk=old\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c[0]) + "|" + c[1] + "|" + c[2]);
        const auto result = writeProfileString("test.ini", c[0], c[1], c[2]);
        ASSERT_FALSE(result.ok());
        EXPECT_TRUE(result.error().is(ErrorDomain::Errno, EINVAL)) << result.error().message;
        // The refusal must come before the file is touched.
        EXPECT_EQ(dir.read("test.ini"), "[s]\nk=old\n");
    }
}

TEST_F(ProfileTest, WriteFailuresAreReportedAndLoseNothing) {
    // The parent directory is missing too, and a write creates only the file. The message must
    // name both the path and the system's reason.
    const auto noDirectory = writeProfileString(dir.path() + "/nowhere/x.ini", "s", "k", "v");
    ASSERT_FALSE(noDirectory.ok());
    EXPECT_NE(noDirectory.error().message.find("/nowhere/x.ini"), std::string::npos);
    EXPECT_NE(noDirectory.error().message.find("No such file or directory"), std::string::npos);

    // Something that is there but cannot be read must not be replaced.
    fs::create_directory(dir.file("folder.ini"));
    // A file inside shows whether the folder survived: replacing or emptying the folder would lose
    // it.
    dir.write("folder.ini/keep", "data");
    EXPECT_FALSE(writeProfileString("folder.ini", "s", "k", "v").ok());
    EXPECT_FALSE(deleteProfileKey("folder.ini", "s", "k").ok());
    EXPECT_EQ(dir.read("folder.ini/keep"), "data");
}

TEST_F(ProfileTest, WriteLeavesNoTemporaryFileAndKeepsPermissions) {
    dir.write("test.ini", "[s]\nk=1\n");
    // Differs from the 0644 a new file gets under the common umask 022, so the mode must be
    // carried over from the old file.
    fs::permissions(dir.file("test.ini"), fs::perms(0640));
    ASSERT_TRUE(writeProfileString("test.ini", "s", "k", "2").ok());
    EXPECT_EQ(fs::status(dir.file("test.ini")).permissions(), fs::perms(0640));
    // The lock file stays, with the profile's permissions.
    EXPECT_EQ(fs::status(dir.file("test.ini.lock")).permissions(), fs::perms(0640));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator gives no fixed order, so the names are sorted before the exact
    // comparison, in which a leftover temporary file would show as an extra name.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"test.ini", "test.ini.lock"}));
}

TEST_F(ProfileTest, ALinkInPlaceOfTheLockFileIsRefused) {
    dir.write("test.ini", "[s]\nk=1\n");
    // The link points at nothing, so opening the lock through it with permission to create would
    // make "elsewhere". The test wants an error instead, with neither that file made nor the
    // profile changed.
    fs::create_symlink(dir.file("elsewhere"), dir.file("test.ini.lock"));
    auto r = writeProfileString("test.ini", "s", "k", "2");
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().message.find("cannot lock profile"), std::string::npos) << r.error().message;
    EXPECT_FALSE(dir.exists("elsewhere"));
    EXPECT_EQ(dir.read("test.ini"), "[s]\nk=1\n");
}

TEST_F(ProfileTest, WritesThroughASymbolicLink) {
    fs::create_directory(dir.file("real"));
    dir.write("real/target.ini", "[s]\nk=1\n");
    // Putting a new file in place under the link's own name would turn the link into a plain file
    // and leave the target old, so the link has to be resolved first.
    fs::create_symlink(dir.file("real/target.ini"), dir.file("link.ini"));
    ASSERT_TRUE(writeProfileString("link.ini", "s", "k", "2").ok());
    EXPECT_TRUE(fs::is_symlink(dir.file("link.ini")));
    EXPECT_EQ(dir.read("real/target.ini"), "[s]\nk=2\n");
}

struct DeleteCase {
    const char* name;
    const char* before;
    const char* section;
    const char* key;   // empty: the whole section
    const char* after;
};

TEST_F(ProfileTest, DeletesKeysAndSections) {
    // A key goes from every part of a repeated section, and so does a whole section. Removing a
    // section takes the blank lines after it but leaves a comment that stands before the next
    // header; removing the last one takes the blank line before it, so the file doesn't end in
    // one. Asking for something absent succeeds and changes no byte.
    const DeleteCase cases[] = {
        {"a key", "[s]\na=1\nk=2\nb=3\n", "s", "K", "[s]\na=1\nb=3\n"},
        {"every copy of a key", "[s]\nk=1\n[t]\n[S]\nk=2\n", "s", "k", "[s]\n[t]\n[S]\n"},
        {"a missing key", "[s]\na=1\n", "s", "k", "[s]\na=1\n"},
        {"only in its section", "[s]\nk=1\n[t]\nk=2\n", "t", "k", "[s]\nk=1\n[t]\n"},
        {"a section", "[a]\nx=1\n\n[b]\ny=2\n\n[c]\nz=3\n", "B", "",
         "[a]\nx=1\n\n[c]\nz=3\n"},
        {"a section, keeping the next one's comment", "[a]\nx=1\n\n; about b\n[b]\n", "a", "",
         "; about b\n[b]\n"},
        {"the last section and its blank lines", "[a]\nx=1\n\n[b]\ny=2\n", "b", "",
         "[a]\nx=1\n"},
        {"a repeated section", "[a]\nx=1\n[b]\n[A]\ny=2\n", "a", "", "[b]\n"},
        {"a missing section", "[a]\nx=1\n", "b", "", "[a]\nx=1\n"},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("test.ini", c.before);
        ASSERT_TRUE(deleteProfileKey("test.ini", c.section, c.key).ok());
        EXPECT_EQ(dir.read("test.ini"), c.after);
    }
}

TEST_F(ProfileTest, DeletingFromAMissingFileCreatesNothing) {
    EXPECT_TRUE(deleteProfileKey("none.ini", "s", "k").ok());
    EXPECT_FALSE(dir.exists("none.ini"));
    // An empty key means the whole section, but an empty section name is an error, even when there
    // is no file to change.
    EXPECT_FALSE(deleteProfileKey("none.ini", "", "k").ok());
}

TEST_F(ProfileTest, ListsSectionsInFileOrderOnce) {
    // The list leaves out "[broken" for want of a ']', "[]" for its empty name and "[ONE]" as a
    // repeat of "One", whose first spelling is kept. Text after the ']' doesn't spoil a header.
    dir.write("test.ini", "x=0\n[One]\n[two]\n[broken\n[]\n[ONE]\n[Three] trailing\n");
    EXPECT_EQ(profileSections("test.ini"), (std::vector<std::string>{"One", "two", "Three"}));
}

TEST_F(ProfileTest, ModuleAppUsesItsOwnProfile) {
    ModuleApp app("Marten");
    EXPECT_EQ(app.profileName(), "Marten.INI");
    ASSERT_TRUE(app.writeProfileString("Host", "Port", "23").ok());
    // Read through the free function in other case, which proves the value landed in a shared
    // profile file and not just inside the app object.
    EXPECT_EQ(getProfileString("marten.ini", "host", "port", ""), "23");
    EXPECT_EQ(app.getProfileInt("Host", "Port", 0), 23);
    // Later calls go to the new name at once. Other.ini doesn't exist, so the default comes back
    // and the value in Marten.INI is out of reach.
    app.setProfileName("Other.ini");
    EXPECT_EQ(app.getProfileString("Host", "Port", "none"), "none");
}

}  // namespace
}  // namespace plat
