// The snapshot writer on its own, told of a window as a display would tell it.
#include "platform/headless/snapshot_writer.h"

#include "platform/ui/window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace plat {
namespace {

namespace fs = std::filesystem;

// Each test gets a new directory of its own, removed with whatever was written in it, so the file
// names a test expects can start from 0001.
class SnapshotWriterTest : public ::testing::Test {
protected:
    SnapshotWriterTest() {
        // A writable array, not a pointer to a literal, because mkdtemp replaces the X's in place
        // and returns this same buffer; the string member copies it before the array goes out of
        // scope.
        char pattern[] = "/tmp/snapshot-writer-XXXXXX";
        dir = mkdtemp(pattern);
    }
    ~SnapshotWriterTest() override { fs::remove_all(dir); }
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        // Directory iteration has no set order. Sorting makes the comparison stable, and the
        // zero-padded numbers then put the names in the order of writing.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string dir;
};

TEST_F(SnapshotWriterTest, APictureAsAWindowOpensAndOnlyWhenWhatItShowsChanges) {
    SnapshotWriter writer;
    ASSERT_TRUE(writer.setDirectory(dir));
    Window dialog(WindowClass::Dialog, nullptr, 0, "Fee", 0, {0, 0, 120, 60});
    StaticControl label(&dialog, -1, "Due", {10, 10, 100, 24});
    const std::string w = std::to_string(dialog.handle());
    writer.windowOpened(dialog);
    writer.windowChanged(dialog);   // looks as it did: no picture
    label.setText("Paid");
    writer.windowChanged(dialog);
    writer.windowClosed(dialog);
    writer.windowOpened(dialog);    // opened again: a picture even though it looks the same
    // Numbers count pictures, not calls: five calls leave three files, and neither the unchanged
    // look nor the close uses one up.
    EXPECT_EQ(files(), (std::vector<std::string>{"0001-w" + w + "-open.png", "0002-w" + w + "-change.png",
                                                 "0003-w" + w + "-open.png"}));
}

TEST_F(SnapshotWriterTest, WithoutADirectoryNothingIsWrittenAndABadOneIsRefused) {
    SnapshotWriter writer;
    Window dialog(WindowClass::Dialog, nullptr, 0, "Fee", 0, {0, 0, 120, 60});
    writer.windowOpened(dialog);
    EXPECT_TRUE(files().empty());
    auto set = writer.setDirectory(dir + "/missing");
    ASSERT_FALSE(set);
    EXPECT_NE(set.error().message.find(dir + "/missing"), std::string::npos) << set.error().message;
}

}  // namespace
}  // namespace plat
