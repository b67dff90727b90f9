// A throw-away workstation for the support tests: a fresh Windows directory
// (CORVID_WINDOWS_DIR), a fresh current directory and a manual clock, all put
// back when the test ends.
#pragma once

#include "platform/config/regional.h"

#include "support/module_app_access.h"

#include "platform/base/clock.h"
#include "platform/config/profile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>
#include <string>


namespace support_test {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a test that must tell missing from
// empty has to ask fs::exists. Binary mode keeps carriage returns and zero bytes.
inline std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeFile(const fs::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closed before the refresh, so the new text is in the file by then and not still in the
    // stream's buffer.
    out.close();
    // A person editing win.ini is followed by a settings-changed broadcast.
    plat::refreshRegionalSettings();
}

// The file time of a local wall-clock moment.
inline fs::file_time_type localFileTime(int year, int month, int day, int hour) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    // -1 lets mktime work out whether summer time applies on that date; 0 would put summer times
    // an hour out.
    tm.tm_isdst = -1;
    std::time_t t = std::mktime(&tm);
    return std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(t));
}

class TempWorkstation : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "support-test-XXXXXX").string();
        // mkdtemp replaces the X's in the string itself, so pattern holds the real directory name
        // afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        windowsDir_ = root_ / "windows";
        workDir_ = root_ / "work";
        productDir_ = root_ / "product";
        fs::create_directories(windowsDir_);
        fs::create_directories(workDir_);
        fs::create_directories(productDir_);

        if (const char* old = std::getenv("CORVID_WINDOWS_DIR")) oldWindowsDir_ = old;
        setenv("CORVID_WINDOWS_DIR", windowsDir_.c_str(), 1);
        oldCwd_ = fs::current_path();
        fs::current_path(workDir_);
        plat::setClock(&clock_);
    }

    void TearDown() override {
        plat::setClock(nullptr);
        support::setModuleApp(nullptr);
        // root_ holds the current directory, so the process leaves it before the tree is removed.
        fs::current_path(oldCwd_);
        if (oldWindowsDir_)
            setenv("CORVID_WINDOWS_DIR", oldWindowsDir_->c_str(), 1);
        else
            unsetenv("CORVID_WINDOWS_DIR");
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // Built from windowsDir_, so it does not follow a test that points CORVID_WINDOWS_DIR
    // elsewhere.
    fs::path locator() const { return windowsDir_ / "corvid.ini"; }

    // A failed ASSERT_TRUE leaves only this helper: the test is marked as failed, but its body
    // runs on.
    void recordProductPath(const std::string& dir) {
        ASSERT_TRUE(plat::writeProfileString(locator().string(), "Settings", "Corvid Path", dir).ok());
    }

    std::string recordedProductPath() const {
        return plat::getProfileString(locator().string(), "Settings", "Corvid Path", "<none>");
    }

    fs::path root_, windowsDir_, workDir_, productDir_;
    plat::ManualClock clock_;   // 2026-01-05 09:00:00

private:
    // Empty if the variable was not set, in which case TearDown unsets it instead of leaving an
    // empty value.
    std::optional<std::string> oldWindowsDir_;
    fs::path oldCwd_;
};

}  // namespace support_test
