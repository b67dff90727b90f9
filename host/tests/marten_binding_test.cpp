// Marten's start-up binds the comm transport and the passbook printer; a
// server it cannot bind is named in a warning, and the module refuses to
// load, so the teller application's creation fails.
#include "test_workstation.h"

#include "platform/ui/message_box.h"
#include "platform/automation/object_creation.h"
#include "platform/automation/registry.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace marten {
namespace {

namespace fs = std::filesystem;

// Binds Marten against a registry file of the test's own, where each case decides which servers
// exist, and records the message boxes instead of showing them.
class MartenBinding : public ::testing::Test {
protected:
    MartenBinding() {
        (void)testing::Workstation();
        // Copied while CORVID_REGISTRY still names the build's registry; once the variable points
        // at the scratch file, these entries can no longer be looked up there.
        for (const plat::ClassRegistration& r : plat::registeredClasses()) built_.push_back(r);
        const char* env = std::getenv("CORVID_REGISTRY");
        saved_ = env ? env : "";
        // The process ID in the name keeps test processes running side by side off each other's
        // file.
        scratch_ = fs::temp_directory_path() / ("marten-binding-" + std::to_string(::getpid()) + ".ini");
        setenv("CORVID_REGISTRY", scratch_.c_str(), 1);
        // The handler holds this fixture's address, so the destructor must take it away before
        // shown_ is gone.
        plat::setMessageBoxHandler([this](const plat::MessageBoxRequest& r) {
            shown_.push_back(r);
            return plat::MessageResult::Ok;
        });
    }
    ~MartenBinding() override {
        // Modules are unloaded first, while the scratch registry and the message handler are still
        // in place.
        plat::unloadAllModules();
        plat::setMessageBoxHandler({});
        if (saved_.empty()) unsetenv("CORVID_REGISTRY");
        else setenv("CORVID_REGISTRY", saved_.c_str(), 1);
        std::error_code ignored;
        fs::remove(scratch_, ignored);
    }

    // The scratch registry holds the build's registrations of these ProgIDs;
    // a path of "" keeps the build's module, another path replaces it.
    void registerOnly(const std::vector<std::pair<std::string, std::string>>& classes) {
        // Each registration is copied by value, so a replaced path leaves built_ intact for the
        // next case. A ProgID that built_ lacks registers nothing.
        for (const auto& [progId, path] : classes)
            for (plat::ClassRegistration r : built_)
                if (r.progId == progId) {
                    if (!path.empty()) r.modulePath = path;
                    ASSERT_TRUE(plat::registerClass(r));
                }
    }

    std::vector<plat::ClassRegistration> built_;
    std::vector<plat::MessageBoxRequest> shown_;
    std::string saved_;
    fs::path scratch_;
};

TEST_F(MartenBinding, AServerThatCannotBeBoundIsNamedAndTheModuleDoesNotLoad) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> registered;
        const char* message;
    };
    // The cases follow the order of binding: the printer's messages appear only once the comm
    // transport is registered with its real module. The texts are compared to the letter.
    const Case cases[] = {
        {"no comm transport", {{"Marten.HostTarget", ""}},
         "Plover.dll could not be found.  Please contact your service vendor."},
        {"a comm transport that does not load",
         {{"Marten.HostTarget", ""}, {"Plover.CommTarget", "/nonexistent/Plover.so"}},
         "An error has occured loading Plover.dll.  Please contact your service vendor."},
        {"no passbook printer", {{"Marten.HostTarget", ""}, {"Plover.CommTarget", ""}},
         "SiskinSvr.dll could not be found.  Please contact your sevice vendor."},
        {"a passbook printer that does not load",
         {{"Marten.HostTarget", ""}, {"Plover.CommTarget", ""}, {"SiskinSvr.PassbookTarget", "/nonexistent/Siskin.so"}},
         "An error has occured loading Siskin.dll.  Please contact your service vendor."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ignored;
        // Without this, the registrations of the case before would still count, and a server meant
        // to be absent would be found.
        fs::remove(scratch_, ignored);
        shown_.clear();
        registerOnly(c.registered);
        auto object = plat::createObject("Marten.HostTarget");
        EXPECT_FALSE(object);
        // Exactly one box: the first server that fails ends the start-up, so the printer is not
        // complained of after the transport.
        ASSERT_EQ(shown_.size(), 1u);
        EXPECT_EQ(shown_[0].text, c.message);
        EXPECT_EQ(shown_[0].icon, plat::MessageIcon::Warning);
        // Makes the next case load its modules afresh rather than meet those this one left in
        // memory.
        plat::unloadAllModules();
    }
}

}  // namespace
}  // namespace marten
