// The start-up banner at the top of a trace: the time, the transport, and
// the module files found in the start directory with their dates and versions.
#include "plover_test_support.h"

#include "telnet_comm.h"

#include "platform/config/directories.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

namespace plover_test {
namespace {

// 1 December 2025, noon, local time: a Monday.
fs::file_time_type firstOfDecember() {
    std::tm tm{};
    tm.tm_year = 2025 - 1900;
    tm.tm_mon = 11;
    tm.tm_mday = 1;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    return std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(std::mktime(&tm)));
}

class Banner : public ClockedWorkstation {};

TEST_F(Banner, NamesTheTimeTheTransportAndTheModulesItFinds) {
    struct Case {
        const char* name;
        bool files;
        std::string lines;
    };
    for (const Case& c : {
             Case{"no module files", false,
                  "- Current time is: Monday, January 05, 2026, 09:00:00\n"
                  "- System: Telnet\n- Version 2,0,0,6\n"
                  "- Version \n"
                  "- Version \n"},
             Case{"module files", true,
                  "- Current time is: Monday, January 05, 2026, 09:00:00\n"
                  "- Plover.so Modified: Monday, December 01, 2025\n"
                  "- System: Telnet\n- Version 2,0,0,6\n"
                  "- Marten.so Modified: Monday, December 01, 2025\n- Version 2,0,0,6\n"
                  "- Corvid Modified: Monday, December 01, 2025\n- Version \n"},
         }) {
        SCOPED_TRACE(c.name);
        fs::remove(workDir() / "1.log");
        if (c.files) {
            // A module with a version (this build's own) and a program without one.
            const fs::path built = fs::path(plat::executableDirectory()) / ".." / "lib" / "Plover.so";
            ASSERT_TRUE(fs::exists(built)) << built;
            fs::copy_file(built, workDir() / "Marten.so", fs::copy_options::overwrite_existing);
            writeFile(workDir() / "Plover.so", "not a module");
            writeFile(workDir() / "Corvid", "not a module");
            for (const char* file : {"Marten.so", "Plover.so", "Corvid"}) fs::last_write_time(workDir() / file, firstOfDecember());
        }
        plover::CTelnetComm telnet;   // its start directory is the current one
        telnet.ReadSettings();
        telnet.Trace().SetFileName("1");
        telnet.SetHostName("10.1.2.3");
        telnet.WriteBanner();
        EXPECT_TRUE(telnet.BannerWritten());
        const std::string t = trace();
        EXPECT_EQ(t.find(c.lines), 1u) << t;   // after the new file's first line feed
        EXPECT_NE(t.find(">  ****  PLOVER SETTINGS ****"), std::string::npos) << t;
        EXPECT_NE(t.find("\n  - Host          10.1.2.3\n"), std::string::npos) << t;
    }
}

}  // namespace
}  // namespace plover_test
