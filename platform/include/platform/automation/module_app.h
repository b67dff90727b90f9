// The application object of a module: what the class library keeps for each
// program or shared library it runs.
//
// Each module (Marten, Plover, a tool) has exactly one, constructed when the
// module loads. The layer runs initInstance() once when the module is first
// used and exitInstance() when it is unloaded; a false initInstance() makes
// the load fail. Module code may switch the profile name (the INI file that
// the app-level profile calls use) and switch it back; single user-interface
// thread, so nothing is locked.
#pragma once

#include "platform/base/result.h"

#include <string>
#include <string_view>

namespace plat {

class ModuleApp {
public:
    // name: the module's file name without extension ("Marten"); the profile
    // name starts as name + ".INI".
    explicit ModuleApp(std::string name);
    virtual ~ModuleApp() = default;
    ModuleApp(const ModuleApp&) = delete;
    ModuleApp& operator=(const ModuleApp&) = delete;

    virtual bool initInstance() { return true; }
    virtual void exitInstance() {}

    const std::string& name() const { return name_; }

    const std::string& profileName() const { return profileName_; }
    void setProfileName(std::string name) { profileName_ = std::move(name); }

    // The product directory found at load time (support's configuration search).
    const std::string& productDirectory() const { return productDirectory_; }
    void setProductDirectory(std::string dir) { productDirectory_ = std::move(dir); }

    // Profile calls on the current profile name.
    std::string getProfileString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue, std::size_t maxChars = 4096) const;
    int getProfileInt(std::string_view section, std::string_view key, int defaultValue) const;
    Result<void> writeProfileString(std::string_view section, std::string_view key,
                                    std::string_view value) const;

private:
    std::string name_;
    std::string profileName_;
    std::string productDirectory_;
};

}  // namespace plat
