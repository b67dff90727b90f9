// The comm contract as Marten meets it: Plover loaded by its ProgID from the
// build tree's registry, its members as the automation layer reports them.
#include "plover_test_support.h"

#include "interfaces/comm_members.h"
#include "served_as_declared.h"

#include "platform/automation/dispatch.h"
#include "platform/automation/object_creation.h"

#include <gtest/gtest.h>

#include <string>

namespace plover_test {
namespace {

class CommContract : public Workstation {
protected:
    void TearDown() override {
        plat::unloadAllModules();
        Workstation::TearDown();
    }
};

TEST_F(CommContract, TheLoadedModuleServesEveryMemberAsTheContractDeclaresIt) {
    auto object = plat::createObject("Plover.CommTarget");
    ASSERT_TRUE(object) << object.error().message;
    contract_testing::ExpectServedAsDeclared(object.value(), comm::kMembers);
}

}  // namespace
}  // namespace plover_test
