/*
 * Tests the audit log by writing through CAuditLog in a temporary workstation and comparing the
 * whole file with the expected text. The fixture records the product directory, the test clock
 * stands at 09:00:00 on 5 January 2026, and the age of an existing file decides between appending
 * and starting afresh. A fresh file opens with a banner and moves the clock by a second, so tests
 * of exact title times begin with an empty file of the same day.
 */
#include "support/audit_log.h"

#include "temp_workstation.h"

#include "platform/automation/module_app.h"

namespace support_test {
namespace {

using support::CAuditLog;

const std::string kStars(40, '*');

class AuditLogTest : public TempWorkstation {
protected:
    // The path must be recorded before a CAuditLog is used, since the log's file path is built
    // from it.
    void SetUp() override {
        TempWorkstation::SetUp();
        recordProductPath(productDir_.string());
    }

    fs::path auditFile() const { return productDir_ / "ovaudit.log"; }
    std::string audit() const { return readFile(auditFile()); }

    // An audit file last written on the given day of January 2026 (today is
    // the 5th).
    void existingAuditFile(std::string_view text, int day) {
        writeFile(auditFile(), text);
        fs::last_write_time(auditFile(), localFileTime(2026, 1, day, 12));
    }

    // The banner of a fresh file; the pause before it moves the clock by a
    // second.
    std::string banner(std::string_view appPrefix = "") const {
        return kStars + "\n" + std::string(appPrefix) + "Initialized trace file " + auditFile().string() +
               "... at 01/05/26 09:00:01 AM\n" + kStars + "\n";
    }
};

TEST_F(AuditLogTest, FileIsInTheRecordedProductDirectory) {
    struct Case {
        const char* fileName;
        const char* expected;
    };
    // An empty name gives the same default file as the constructor without a name.
    const Case cases[] = {{"", "ovaudit.log"}, {"ovtrans.log", "ovtrans.log"}};
    for (const Case& c : cases)
        EXPECT_EQ(CAuditLog(c.fileName, false).FilePath(), (productDir_ / c.expected).string()) << c.fileName;
    EXPECT_EQ(CAuditLog(true).FilePath(), auditFile().string());
}

TEST_F(AuditLogTest, FirstWriteToAMissingFileStartsItWithTheBanner) {
    plat::ModuleApp app("Marten");
    support::setModuleApp(&app);
    CAuditLog log(false);
    log.TextLine("first");
    // A text that brings its own line feed gets no second one.
    log.TextLine("second\n");
    EXPECT_EQ(audit(), banner("Marten - ") + "first\nsecond\n");
}

TEST_F(AuditLogTest, FirstWriteOfANewDayStartsTheFileAfresh) {
    existingAuditFile("yesterday's line\n", 4);
    CAuditLog log(false);
    log.TextLine("today");
    EXPECT_EQ(audit(), banner() + "today\n");
}

TEST_F(AuditLogTest, WritesOfTheSameDayAreAppended) {
    // The file's time is noon, three hours ahead of the clock's 09:00; the same day is enough for
    // appending.
    existingAuditFile("this morning\n", 5);
    CAuditLog log(false);
    log.TextLine("later");
    EXPECT_EQ(audit(), "this morning\nlater\n");
}

TEST_F(AuditLogTest, RestartFlagStartsTheFileAfreshOnce) {
    existingAuditFile("this morning\n", 5);
    // The flag restarts even a file of the same day, but "two" must not restart it again and wipe
    // "one".
    CAuditLog log(true);
    log.TextLine("one");
    log.TextLine("two");
    EXPECT_EQ(audit(), banner() + "one\ntwo\n");
}

TEST_F(AuditLogTest, TitleLineCarriesTheDateAndTimeAndTheModuleName) {
    existingAuditFile("", 5);
    plat::ModuleApp app("Marten");
    support::setModuleApp(&app);
    CAuditLog log(false);
    // The first flag adds the blank line and the dashed rules, the second asks for the module
    // name. "Alone" asks for the name too, but has no prefix because no module is set by then.
    log.TitleLine("Sign-On", true, true);
    log.TitleLine("Post", false, false);
    support::setModuleApp(nullptr);
    log.TitleLine("Alone", false, true);

    const std::string title = "Marten - Sign-On at 01/05/26 09:00:00 AM";
    const std::string dashes(title.size(), '-');
    EXPECT_EQ(audit(), " \n" + dashes + "\n" + title + "\n" + dashes + "\n" +
                           "Post at 01/05/26 09:00:00 AM\n" + "Alone at 01/05/26 09:00:00 AM\n");
}

TEST_F(AuditLogTest, TitleLineFollowsTheRegionalSettings) {
    existingAuditFile("", 5);
    writeFile(windowsDir_ / "win.ini",
              "[intl]\nsDate=.\nsShortDate=dd.MM.yyyy\nsTime=:\nsTimeFormat=HH:mm:ss\n");
    clock_.setNow({2026, 1, 5, 15, 4, 9, 0, 2});
    CAuditLog log(false);
    log.TitleLine("Post", false, false);
    EXPECT_EQ(audit(), "Post at 05.01.2026 15:04:09\n");
}

TEST_F(AuditLogTest, HexDumpWritesRowsOfFortyBytesThenTheirHex) {
    existingAuditFile("", 5);
    CAuditLog log(false);
    // 42 bytes make a full row of 40 and a row of two, first as raw bytes and then as hex. An
    // empty dump still writes its heading.
    const std::string data = std::string(40, 'A') + "\x01\xFF";
    log.HexDump(data);
    log.HexDump("");

    std::string hexRow = "41";
    for (int i = 1; i < 40; ++i) hexRow += " 41";
    EXPECT_EQ(audit(), std::string(40, 'A') + "\n\x01\xFF\nHEX output:\n" + hexRow + "\n01 FF\n" +
                           "HEX output:\n");
}

TEST_F(AuditLogTest, ModeZeroWritesNothing) {
    // Even with the restart flag set, mode 0 must not create the file for its banner.
    CAuditLog log(true);
    log.SetMode(0);
    log.TextLine("text");
    log.TitleLine("title", true, true);
    log.HexDump("data");
    EXPECT_FALSE(fs::exists(auditFile()));
}

TEST_F(AuditLogTest, ALineThatCannotBeWrittenIsLost) {
    // The directory does not exist yet, so the first write fails. Once it exists, the same log
    // starts the file with a banner and "kept", without the earlier line.
    recordProductPath((productDir_ / "later").string());
    CAuditLog log(false);
    log.TextLine("lost");
    fs::create_directories(productDir_ / "later");
    log.TextLine("kept");
    const std::string text = readFile(productDir_ / "later" / "ovaudit.log");
    EXPECT_TRUE(text.ends_with(kStars + "\nkept\n")) << text;
    EXPECT_EQ(text.find("lost"), std::string::npos) << text;
}

}  // namespace
}  // namespace support_test
