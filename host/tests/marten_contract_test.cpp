// Marten's contract as the teller application meets it: Marten loaded by its
// ProgID from the build tree's registry, its members as the automation layer
// reports them, each at the DISPID, of the kind and with the types the
// contract declares.
#include "test_workstation.h"

#include "interfaces/marten_members.h"

#include "platform/dispatch.h"
#include "platform/object_creation.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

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
    ASSERT_EQ(object.value()->members().size(), marten_contract::kMembers.size());
    for (const marten_contract::Member& declared : marten_contract::kMembers) {
        SCOPED_TRACE(std::string(declared.name));
        const plat::MemberInfo* served = object.value()->member(declared.dispId);
        ASSERT_NE(served, nullptr);
        EXPECT_EQ(served->name, declared.name);
        EXPECT_EQ(served->kind, declared.kind);
        EXPECT_EQ(served->params, std::vector<plat::VarType>(declared.params.begin(), declared.params.end()));
        EXPECT_EQ(served->result, declared.result);
        EXPECT_EQ(served->paramNames,
                  std::vector<std::string_view>(declared.paramNames.begin(), declared.paramNames.end()));
        EXPECT_EQ(object.value()->dispIdOf(declared.name), declared.dispId);
    }
}

}  // namespace
}  // namespace marten
