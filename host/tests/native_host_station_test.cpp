// Marten's station names its trace file, so a station name from CORVID.INI
// that would put the trace outside the trace directory is refused.
#include "native_host.h"

#include "test_workstation.h"

#include "support/product_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace marten {
namespace {

namespace fs = std::filesystem;

// Reads in binary so the bytes come back as written. A file that cannot be opened gives an empty
// string, so a missing trace fails the text search instead of throwing.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(NativeHostStation, AStationNameThatIsNotAPlainFileNameIsRefused) {
    (void)testing::Workstation();
    const std::string bankIni = support::BankIniPath();
    const std::string productIni = support::ProductPath(true) + "corvid.ini";
    testing::WriteSetting(bankIni, "Host Logging", "2");
    const fs::path traceDir = fs::current_path();
    // The names cover a parent path, the two directory names, a separator inside a name and a
    // control character.
    for (const char* station : {"../x", "..", ".", "a/b", "x\x01"}) {
        SCOPED_TRACE(station);
        testing::WriteSetting(productIni, "Station", station);
        {
            // The station is read in the constructor, so the setting is written first; the scope
            // ends the engine before its trace is read.
            CNativeHost host(nullptr, nullptr);
            EXPECT_EQ(host.Station(), "");
        }
        const std::string t = readFile(traceDir / ".log");
        EXPECT_NE(t.find("is not a plain file name; the trace goes to .log"), std::string::npos) << t;
        // Removed so the next name must produce its own message.
        fs::remove(traceDir / ".log");
    }
    // "../x" plus ".log" would have landed here, one directory up.
    EXPECT_FALSE(fs::exists(traceDir / ".." / "x.log"));
    testing::WriteSetting(productIni, "Station", "7");
    EXPECT_EQ(CNativeHost(nullptr, nullptr).Station(), "7");
    testing::RemoveFile(productIni);
    testing::RemoveFile(bankIni);
}

}  // namespace
}  // namespace marten
