/*
 * Reads the version text from module files, and checks that a file which is plain, cut short,
 * missing or without a version gives empty text.
 */
#include "platform/automation/module_version.h"

#include "temp_windows_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace plat {
namespace {

TEST(ModuleVersion, IsReadBackFromTheModuleFile) {
    EXPECT_EQ(FileVersionText(CORVID_SAMPLE_MODULE), "3.14.15.926");
}

TEST(ModuleVersion, AFileWithoutOneHasNone) {
    std::string dir = testing::makeTempDirectory();
    std::ofstream(dir + "/plain.txt") << "not a module";
    // The literal is split because E is a hexadecimal digit and would otherwise be read as part of
    // the \x7f escape.
    std::ofstream(dir + "/short.so") << "\x7f" "ELF";   // cut off after the magic
    EXPECT_EQ(FileVersionText(dir + "/plain.txt"), "");
    EXPECT_EQ(FileVersionText(dir + "/short.so"), "");
    EXPECT_EQ(FileVersionText(dir + "/missing.so"), "");
    EXPECT_EQ(FileVersionText("/proc/self/exe"), "");   // ELF, but no version note
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace plat
