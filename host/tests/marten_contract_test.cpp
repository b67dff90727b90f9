// Marten's contract as the teller application meets it: Marten loaded by its
// ProgID from the build tree's registry, its members as the automation layer
// reports them, each at the DISPID, of the kind and with the types the
// contract declares.
#include "test_workstation.h"

#include "interfaces/marten_members.h"
#include "served_as_declared.h"

#include "platform/automation/dispatch.h"
#include "platform/automation/object_creation.h"

#include <gtest/gtest.h>

#include <string>

namespace marten {
namespace {

class MartenContract : public ::testing::Test {
protected:
    MartenContract() { (void)testing::Workstation(); }
    ~MartenContract() override { plat::unloadAllModules(); }
};

TEST_F(MartenContract, TheLoadedModuleServesEveryMemberAsTheContractDeclaresIt) {
    auto object = plat::createObject("Marten.HostTarget");
    ASSERT_TRUE(object) << object.error().message;
    contract_testing::ExpectServedAsDeclared(object.value(), marten_contract::kMembers);
}

}  // namespace
}  // namespace marten
