/*
 * Checks how the product directory is found and how other paths are built from it. A search takes
 * the directory recorded in the locator, or records the current directory if there is none, and
 * leaves the result in the application object when one is set. Later requests use that stored
 * value, or read the locator when there is no object; the audit directory comes from the locator
 * either way.
 */
#include "support/product_path.h"

#include "temp_workstation.h"

#include "platform/automation/module_app.h"

namespace support_test {
namespace {

using support::AuditDirectory;
using support::BankIniPath;
using support::FindProductPath;
using support::HostDbPath;
using support::ProductPath;
using support::TrimPath;

TEST(TrimPath, RemovesOneTrailingSeparator) {
    struct Case {
        std::string in;
        // False for the empty path alone among these cases: "/srv/corvid" gives true although
        // nothing is cut from it.
        bool result;
        std::string out;
    };
    const Case cases[] = {
        {"", false, ""},
        {"/srv/corvid", true, "/srv/corvid"},
        {"/srv/corvid/", true, "/srv/corvid"},
        {"/srv/corvid//", true, "/srv/corvid/"},
        {"/", true, ""},
    };
    for (const Case& c : cases) {
        std::string path = c.in;
        EXPECT_EQ(TrimPath(path), c.result) << c.in;
        EXPECT_EQ(path, c.out) << c.in;
    }
}

using ProductPathTest = TempWorkstation;

TEST_F(ProductPathTest, RecordedPathWithOrWithoutTrailingSeparatorGivesTheSamePaths) {
    const std::string dir = productDir_.string();
    for (const std::string& recorded : {dir, dir + "/"}) {
        recordProductPath(recorded);
        plat::ModuleApp app("Marten");
        support::setModuleApp(&app);

        EXPECT_EQ(FindProductPath(), dir) << recorded;
        EXPECT_EQ(app.productDirectory(), dir) << recorded;
        EXPECT_EQ(ProductPath(false), dir) << recorded;
        EXPECT_EQ(ProductPath(true), dir + "/") << recorded;
        EXPECT_EQ(BankIniPath(), dir + "/viriza.ini") << recorded;
        EXPECT_EQ(HostDbPath(), dir + "/host.mdb") << recorded;
        EXPECT_EQ(AuditDirectory(), dir + "/") << recorded;
        // app ends with this pass of the loop, so the pointer to it is withdrawn first; the next
        // pass searches with a fresh object.
        support::setModuleApp(nullptr);
    }
}

TEST_F(ProductPathTest, FirstSearchRecordsTheCurrentDirectoryAndLaterLoadsUseIt) {
    EXPECT_EQ(FindProductPath(), workDir_.string());
    EXPECT_EQ(recordedProductPath(), workDir_.string());

    fs::current_path(productDir_);   // the teller application started from elsewhere
    plat::ModuleApp app("Plover");
    support::setModuleApp(&app);
    // A second search by current directory would give productDir_ here, so workDir_ shows that the
    // recorded path is used.
    EXPECT_EQ(FindProductPath(), workDir_.string());
    EXPECT_EQ(BankIniPath(), workDir_.string() + "/viriza.ini");
    EXPECT_EQ(recordedProductPath(), workDir_.string());
}

TEST_F(ProductPathTest, SearchCreatesAMissingWindowsDirectoryToRecordThePath) {
    fs::remove_all(windowsDir_);
    EXPECT_EQ(FindProductPath(), workDir_.string());
    EXPECT_EQ(recordedProductPath(), workDir_.string());
}

TEST_F(ProductPathTest, SearchCarriesOnWhenThePathCannotBeRecorded) {
    const fs::path blocker = root_ / "file";
    writeFile(blocker, "not a directory");
    // A regular file stands where a parent directory is needed, so the Windows directory cannot be
    // created. TearDown puts the variable back.
    setenv("CORVID_WINDOWS_DIR", (blocker / "windows").c_str(), 1);

    plat::ModuleApp app("Marten");
    support::setModuleApp(&app);
    EXPECT_EQ(FindProductPath(), workDir_.string());
    // The locator could not be written, so the directory must come from the application object;
    // without it the result would be "/viriza.ini".
    EXPECT_EQ(BankIniPath(), workDir_.string() + "/viriza.ini");
}

TEST_F(ProductPathTest, StoredDirectoryWinsOverALaterChangeOfTheLocator) {
    recordProductPath(productDir_.string());
    plat::ModuleApp app("Marten");
    support::setModuleApp(&app);
    FindProductPath();

    recordProductPath("/elsewhere");
    EXPECT_EQ(ProductPath(false), productDir_.string());
    // The audit directory is read from the locator every time.
    EXPECT_EQ(AuditDirectory(), "/elsewhere/");
}

TEST_F(ProductPathTest, WithoutAnApplicationObjectEveryRequestReadsTheLocator) {
    recordProductPath(productDir_.string());
    EXPECT_EQ(FindProductPath(), productDir_.string());
    recordProductPath("/elsewhere/");
    // The separator is trimmed from a path read straight from the locator too.
    EXPECT_EQ(ProductPath(false), "/elsewhere");
}

TEST_F(ProductPathTest, NothingRecordedGivesPathsAtTheRoot) {
    EXPECT_EQ(ProductPath(false), "");
    // An empty directory still gets its separator, so the joined path starts at "/".
    EXPECT_EQ(BankIniPath(), "/viriza.ini");
    EXPECT_EQ(AuditDirectory(), "/");
    EXPECT_FALSE(fs::exists(locator()));   // only the search records anything
}

}  // namespace
}  // namespace support_test
