#include "test_workstation.h"

#include "host_module_root.h"

#include "platform/config/profile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace marten::testing {

namespace {

std::string makeTempDirectory(const char* name) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

class WorkstationEnvironment : public ::testing::Environment {
public:
    void SetUp() override { (void)Workstation(); }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
        std::filesystem::remove_all(Workstation().windowsDir, ec);
        std::filesystem::remove_all(Workstation().productDir, ec);
    }
};

const bool registered = (::testing::AddGlobalTestEnvironment(new WorkstationEnvironment), true);

CHostModuleRoot& builtRoot() {
    static CHostModuleRoot root;
    return root;
}

}  // namespace

const TestWorkstation& Workstation() {
    static const TestWorkstation ws = [] {
        TestWorkstation w{makeTempDirectory("marten-windows"), makeTempDirectory("marten-product")};
        setenv("CORVID_WINDOWS_DIR", w.windowsDir.c_str(), 1);
        std::filesystem::current_path(w.productDir);
        // As a module load and start-up do: the application object records the
        // product directory, then switches its profile to Corvid.ini. The
        // servers are not bound: the tests that need them load the module.
        builtRoot().App().StartEngine();
        return w;
    }();
    return ws;
}

CHostModuleRoot& Module() {
    (void)Workstation();   // the settings are in place before the engine reads them
    return builtRoot();
}

void WriteSetting(const std::string& file, const std::string& key, const std::string& value) {
    auto r = plat::writeProfileString(file, "Settings", key, value);
    if (!r) throw std::runtime_error(r.error().message);
}

void RemoveFile(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

}  // namespace marten::testing
