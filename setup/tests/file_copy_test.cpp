// Copying one file: the permission bits it gives the target, and a source
// that changes while it is read.
#include "file_copy.h"

#include "setup_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace setup {
namespace {

namespace fs = std::filesystem;
using testing::fileText;
using testing::writeFile;

class FileCopy : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/setup-file-XXXXXX";
        root = mkdtemp(pattern);
        source = root / "media.dll";
        target = root / "target.dll";
    }
    // The hook is cleared before the next test, because it refers to locals of the test that set
    // it.
    void TearDown() override {
        SetBlockCopiedHook({});
        fs::remove_all(root);
    }
    // Nothing but the source and the target: no temporary file left over.
    std::vector<std::string> entries() const {
        // The order of a directory_iterator is unspecified, so the names are sorted before they
        // are compared.
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(root)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path root, source, target;
};

TEST_F(FileCopy, TheTargetGetsThePermissionBitsWithoutSetuidSetgidOrSticky) {
    // The expected bits are mode & 0777: 06777 becomes 0777, 04755 becomes 0755, and 0640 and 0400
    // pass unchanged.
    for (const mode_t mode : {06777, 04755, 02750, 01777, 0640, 0400}) {
        SCOPED_TRACE(mode);
        writeFile(source, "contents");
        // chmod is not subject to the umask, so the source gets the bits as given.
        ASSERT_EQ(::chmod(source.c_str(), mode), 0);
        struct stat st {};
        ASSERT_EQ(::stat(source.c_str(), &st), 0);
        // If the system dropped a special bit here, its absence from the target would prove
        // nothing; hence ASSERT.
        ASSERT_EQ(st.st_mode & 07777, mode);   // the media's file holds the bits

        ASSERT_EQ(CopyFileSafely(source, target), 0);
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode & 0777);
        EXPECT_EQ(fileText(target), "contents");
        // Both files go, so that the next mode is tested on a target that the copy has to create.
        fs::remove(source);
        fs::remove(target);
    }
}

TEST_F(FileCopy, ASourceThatChangesDuringTheCopyIsAnErrorAndTheOldTargetStays) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> change;
    };
    const Case cases[] = {
        {"truncated", [](const std::string& p) { ASSERT_EQ(::truncate(p.c_str(), 2), 0); }},
        {"grown",
         [](const std::string& p) {
             std::ofstream(p, std::ios::binary | std::ios::app) << "more";
         }},
        {"rewritten in place at the same size",
         [](const std::string& p) {
             // Overwriting the first three of 11 bytes leaves the size as it was, so a check of
             // the size alone would miss this change.
             const int fd = ::open(p.c_str(), O_WRONLY);
             ASSERT_GE(fd, 0);
             ASSERT_EQ(::pwrite(fd, "NEW", 3, 0), 3);
             ::close(fd);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The source is two minutes old, so a write during the copy moves its time by a clear
        // margin and does not depend on the clock's resolution.
        writeFile(source, "version two", 120);
        writeFile(target, "version one");
        bool changed = false;
        // The change is made after a block has been read, when the copy already holds old bytes.
        // It happens once and only for the source.
        SetBlockCopiedHook([&](const std::string& p) {
            if (changed || p != source.string()) return;
            changed = true;
            c.change(p);
        });
        EXPECT_NE(CopyFileSafely(source, target), 0);
        EXPECT_TRUE(changed);
        EXPECT_EQ(fileText(target), "version one");
        // A failed copy must also remove its own temporary file.
        EXPECT_EQ(entries(), (std::vector<std::string>{"media.dll", "target.dll"}));
    }
}

TEST_F(FileCopy, ASourceThatStaysAsItWasIsCopied) {
    writeFile(source, "version two", 120);
    writeFile(target, "version one");
    int blocks = 0;
    SetBlockCopiedHook([&](const std::string&) { ++blocks; });
    EXPECT_EQ(CopyFileSafely(source, target), 0);
    // The 11 bytes fit into one block, so the hook runs once. This also shows that setting a hook
    // does not itself make a copy fail.
    EXPECT_EQ(blocks, 1);
    EXPECT_EQ(fileText(target), "version two");
    // The source's time, two minutes back, is carried over to the target.
    EXPECT_EQ(fs::last_write_time(target), fs::last_write_time(source));
    EXPECT_EQ(entries(), (std::vector<std::string>{"media.dll", "target.dll"}));
}

}  // namespace
}  // namespace setup
