// regsvr -u says what the module did: unregistered, or kept its registration
// (Marten and Plover keep theirs so that a reinstall finds them in place).
#include "shell_run.h"

#include "platform/automation/registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using tools_test::fileText;
using tools_test::runShell;

// Each case runs regsvr on its own copy of the registry file, so the one at plat::registryPath()
// still holds the entries that the next case looks up.
TEST(RegsvrUnregister, SaysWhetherTheModuleKeptItsRegistration) {
    struct Case {
        const char* progId;
        bool keeps;
    };
    for (const Case& c : {Case{"Marten.HostTarget", true}, Case{"Plover.CommTarget", true},
                          Case{"SiskinSvr.PassbookTarget", false}}) {
        auto entry = plat::findByProgId(c.progId);
        ASSERT_TRUE(entry) << c.progId << " is not in " << plat::registryPath();
        // mkdtemp writes the chosen name over the X's, so the pattern must be a writable array,
        // made afresh in each case.
        char pattern[] = "/tmp/regsvr-unregister-XXXXXX";
        const std::string dir = mkdtemp(pattern);
        std::filesystem::create_directories(dir + "/windows");
        const std::string registry = dir + "/registry.ini";
        std::filesystem::copy_file(plat::registryPath(), registry);

        // CORVID_REGSVR is a string literal joined to its neighbours by the compiler. Standard
        // error is folded into standard output, so the exact comparison below covers both.
        tools_test::ShellRun r = runShell("cd " + dir + " && CORVID_REGISTRY=" + registry + " CORVID_WINDOWS_DIR=" + dir +
                                          "/windows " CORVID_REGSVR " -u " + entry->modulePath + " 2>&1");
        EXPECT_EQ(r.status, 0) << c.progId << ": " << r.out;
        const std::string said = c.keeps ? entry->modulePath + ": the module keeps its registration in " + registry + "\n"
                                         : "unregistered " + entry->modulePath + " in " + registry + "\n";
        EXPECT_EQ(r.out, said) << c.progId;
        // The claim is checked against the file too: the bracketed section header must survive
        // just when the module keeps its registration.
        const bool stillThere = fileText(registry).find("[" + std::string(c.progId) + "]") != std::string::npos;
        EXPECT_EQ(stillThere, c.keeps) << c.progId;

        // This run uses the same copy. SiskinSvr's section is already gone by now, and -u -s must
        // still end with status 0 and print nothing.
        tools_test::ShellRun silent = runShell("cd " + dir + " && CORVID_REGISTRY=" + registry + " CORVID_WINDOWS_DIR=" +
                                               dir + "/windows " CORVID_REGSVR " -u -s " + entry->modulePath + " 2>&1");
        EXPECT_EQ(silent.status, 0) << c.progId;
        EXPECT_EQ(silent.out, "") << c.progId;
        std::filesystem::remove_all(dir);
    }
}

}  // namespace
