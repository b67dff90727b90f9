// tellerctl shows a member's parameter names where the class's table gives
// them: in --list and in the error for a wrong number of arguments.
#include "call_runner.h"

#include "platform/automation/dispatch_table.h"

#include <gtest/gtest.h>

#include <string>

namespace tellerctl {
namespace {

// A small automation object with one member whose table entry names its parameters and one
// without, so both forms of output can be compared without a real server.
class Till : public plat::DispatchObject<Till> {
public:
    // The table is built on the first call and shared by all Till objects. The order of its
    // entries shows in the dispids, Count being 1 and Open 2, so moving one changes the expected
    // text below.
    static const plat::DispatchTable<Till>& dispatchTable() {
        static const plat::DispatchTable<Till> table("Till", {
            plat::method<&Till::Count>("Count", {"drawer", "amount"}),
            plat::method<&Till::Open>("Open"),
        });
        return table;
    }
    // The C++ types decide the type names listed: int16_t is shown as "short" and int32_t as
    // "long".
    std::int32_t Count(std::int16_t drawer, std::int32_t amount) { return drawer + amount; }
    void Open(std::int16_t) {}
};

TEST(Signatures, ListShowsNamesOnlyWhereTheTableHasThem) {
    Till till;
    EXPECT_EQ(DescribeMember(till.members()[0]),
              R"({"dispid":1,"member":"Count","kind":"method","params":["short","long"],"names":["drawer","amount"],"result":"long"})");
    // Open has a parameter but no name for it, so "names" is left out entirely.
    EXPECT_EQ(DescribeMember(till.members()[1]),
              R"({"dispid":2,"member":"Open","kind":"method","params":["short"],"result":"void"})");
}

TEST(Signatures, AWrongCountNamesTheParameters) {
    Till till;
    struct Case {
        const char* member;
        std::vector<std::string> args;
        const char* error;
    };
    // Count shows the names in brackets. Open has none to show, and its single parameter also
    // checks the singular "argument".
    for (const Case& c : {
             Case{"Count", {"1"}, R"("error":"Count takes 2 arguments (drawer, amount), got 1")"},
             Case{"Open", {}, R"("error":"Open takes 1 argument, got 0")"},
         }) {
        // A wrong count comes back as a report with `failed` set and the error as JSON; the member
        // itself is not expected to run.
        CallReport r = RunCall(till, CallText{c.member, c.args});
        EXPECT_TRUE(r.failed);
        EXPECT_NE(r.json.find(c.error), std::string::npos) << r.json;
    }
    // The right count goes through, with the texts "2" and "40" converted to numbers: 2 + 40 = 42.
    CallReport ok = RunCall(till, CallText{"Count", {"2", "40"}});
    EXPECT_EQ(ok.json, R"({"member":"Count","dispid":1,"result":42})");
}

}  // namespace
}  // namespace tellerctl
