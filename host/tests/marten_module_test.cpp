// The Marten module as the teller application meets it: created by ProgID
// from the build tree's registry, in this process.
#include "test_workstation.h"

#include "platform/automation/dispatch.h"
#include "platform/automation/object_creation.h"
#include "platform/automation/registry.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <vector>

namespace marten {
namespace {

// Unloads the modules after each test, so that the next one goes through Marten's start-up again
// and does not inherit the engine's state, such as the last account.
class MartenModuleTest : public ::testing::Test {
protected:
    MartenModuleTest() { (void)testing::Workstation(); }
    ~MartenModuleTest() override { plat::unloadAllModules(); }
};

TEST_F(MartenModuleTest, IsCreatedByItsProgIdAndAnswers) {
    auto object = plat::createObject("Marten.HostTarget");
    ASSERT_TRUE(object) << object.error().message;
    // The count covers the whole member list, so adding or removing a member means changing it
    // here. The call below goes by DISPID 20 rather than by name.
    EXPECT_EQ(object.value()->members().size(), 104u);
    plat::Variant result;
    ASSERT_EQ(object.value()->invoke(20, plat::InvokeKind::Method, {}, &result, nullptr), plat::Status::Ok);
    EXPECT_EQ(result.get<plat::AutoString>()->toAnsi(), "Native Host");
}

TEST_F(MartenModuleTest, ObjectsShareOneEngine) {
    auto first = plat::createObject("Marten.HostTarget");
    auto second = plat::createObject("Marten.HostTarget");
    ASSERT_TRUE(first && second);
    std::vector<plat::Variant> account{plat::Variant::fromAnsi("555")};
    // Set through the first object and read through the second: 555 can come back only if both
    // reach the same state.
    ASSERT_EQ(plat::invokeByName(*first.value(), "SetLastAccount", plat::InvokeKind::Method, account, nullptr),
              plat::Status::Ok);
    plat::Variant result;
    ASSERT_EQ(plat::invokeByName(*second.value(), "GetLastAccount", plat::InvokeKind::Method, {}, &result),
              plat::Status::Ok);
    EXPECT_EQ(result.get<plat::AutoString>()->toAnsi(), "555");
}

TEST_F(MartenModuleTest, StartUpSwitchesItsProfileToTheTellerApplicationsFile) {
    // With simulation on in Corvid.ini, account numbers keep their letters.
    testing::WriteSetting("Corvid.ini", "Simulation", "1");
    auto object = plat::createObject("Marten.HostTarget");
    ASSERT_TRUE(object);
    std::vector<plat::Variant> account{plat::Variant::fromAnsi("SIM-1")};
    ASSERT_EQ(plat::invokeByName(*object.value(), "SetLastAccount", plat::InvokeKind::Method, account, nullptr),
              plat::Status::Ok);
    plat::Variant result;
    ASSERT_EQ(plat::invokeByName(*object.value(), "GetLastAccount", plat::InvokeKind::Method, {}, &result),
              plat::Status::Ok);
    // Switched off only after both calls, so simulation is on while the account is stored and
    // while it is read.
    testing::WriteSetting("Corvid.ini", "Simulation", "0");
    EXPECT_EQ(result.get<plat::AutoString>()->toAnsi(), "SIM-1");
}

TEST_F(MartenModuleTest, UnregisteringKeepsTheRegistration) {
    auto entry = plat::findByProgId("Marten.HostTarget");
    ASSERT_TRUE(entry);
    // RTLD_NOW resolves every symbol at once, so a missing one fails here, with dlerror to name
    // it, rather than at a later call.
    void* module = dlopen(entry->modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    auto unregister = reinterpret_cast<std::int32_t (*)()>(dlsym(module, "DllUnregisterServer"));
    ASSERT_NE(unregister, nullptr);
    EXPECT_EQ(unregister(), 0);
    dlclose(module);
    // The entry point reports success with 0, yet the entry must still be found: a caller cannot
    // take that 0 to mean the registration is gone.
    EXPECT_TRUE(plat::findByProgId("Marten.HostTarget"));
}

}  // namespace
}  // namespace marten
