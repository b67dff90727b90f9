// Test piece: a loaded module's members held against its contract, as a
// caller by DISPID meets them. Each member of the contract must be served at
// its DISPID, under its name, of its kind (a contract without kinds declares
// methods only), with its parameter types and names and its result, and be
// found again by its name; and the module serves no member the contract
// lacks.
#pragma once

#include "platform/automation/dispatch.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace contract_testing {

template <class Object, class Members>
void ExpectServedAsDeclared(const Object& object, const Members& members) {
    ASSERT_EQ(object->members().size(), members.size());
    for (const auto& declared : members) {
        SCOPED_TRACE(std::string(declared.name));
        const plat::MemberInfo* served = object->member(declared.dispId);
        ASSERT_NE(served, nullptr);
        EXPECT_EQ(served->name, declared.name);
        if constexpr (requires { declared.kind; }) {
            EXPECT_EQ(served->kind, declared.kind);
        } else {
            EXPECT_EQ(served->kind, plat::MemberKind::Method);
        }
        EXPECT_EQ(served->params, std::vector<plat::VarType>(declared.params.begin(), declared.params.end()));
        EXPECT_EQ(served->result, declared.result);
        EXPECT_EQ(served->paramNames,
                  std::vector<std::string_view>(declared.paramNames.begin(), declared.paramNames.end()));
        EXPECT_EQ(object->dispIdOf(declared.name), declared.dispId);
    }
}

}  // namespace contract_testing
