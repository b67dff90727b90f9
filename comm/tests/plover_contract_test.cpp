// The comm contract as Marten meets it: Plover loaded by its ProgID from the
// build tree's registry, its members as the automation layer reports them.
#include "plover_test_support.h"

#include "interfaces/comm_members.h"

#include "platform/dispatch.h"
#include "platform/object_creation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    const auto members = object.value()->members();
    ASSERT_EQ(members.size(), comm::kMembers.size());
    for (const comm::Member& declared : comm::kMembers) {
        SCOPED_TRACE(std::string(declared.name));
        const plat::MemberInfo* served = object.value()->member(declared.dispId);
        ASSERT_NE(served, nullptr);
        EXPECT_EQ(served->name, declared.name);
        EXPECT_EQ(served->kind, plat::MemberKind::Method);
        EXPECT_EQ(served->params, std::vector<plat::VarType>(declared.params.begin(), declared.params.end()));
        EXPECT_EQ(served->result, declared.result);
        EXPECT_EQ(served->paramNames,
                  std::vector<std::string_view>(declared.paramNames.begin(), declared.paramNames.end()));
        EXPECT_EQ(object.value()->dispIdOf(declared.name), declared.dispId);
    }
}

}  // namespace
}  // namespace plover_test
