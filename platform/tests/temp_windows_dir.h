// Test fixture piece: a fresh, empty Windows directory for one test.
//
// CORVID_WINDOWS_DIR points at a new temporary directory while the object
// lives; afterwards the variable is restored and the directory removed, so
// tests neither see nor touch the user's own settings.
#pragma once

#include "platform/config/regional.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

namespace plat::testing {

// Sets or clears an environment variable, and puts it back on destruction.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        set(value);
    }
    ~ScopedEnv() { set(old_ ? old_->c_str() : nullptr); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void set(const char* value) {
        if (value) {
            setenv(name_.c_str(), value, 1);
        } else {
            unsetenv(name_.c_str());
        }
    }
    std::string name_;
    std::optional<std::string> old_;
};

inline std::string makeTempDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "corvid-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

class TempWindowsDir {
public:
    TempWindowsDir() : path_(makeTempDirectory()), env_("CORVID_WINDOWS_DIR", path_.c_str()) {}
    ~TempWindowsDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    // Writes a file as a person editing it would; for win.ini the platform is
    // then told, as a settings-changed broadcast tells it.
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(file(name), std::ios::binary) << text;
        plat::refreshRegionalSettings();
    }
    std::string read(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(file(name)); }

private:
    std::string path_;
    ScopedEnv env_;
};

}  // namespace plat::testing
