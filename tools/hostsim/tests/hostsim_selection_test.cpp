// Which rule answers which request.
#include "rule_selection.h"
#include "rules_parser.h"

#include "hostsim_process.h"

#include <gtest/gtest.h>

namespace hostsim {
namespace {

using test::MakeRequest;

// Each case pairs a pattern with a text that has to match as a whole, so "1*2" fails on "1100".
TEST(GlobMatch, MatchesStarsAndQuestionMarks) {
    struct Case {
        const char* pattern;
        const char* text;
        bool match;
    };
    // A star may stand for nothing ("*" matches the empty text) while a question mark needs one
    // character. In "a*b*c" against "aXbY" the stars can take X and Y, but nothing is left for the
    // c.
    for (const Case& c : {Case{"1100", "1100", true},  Case{"1100", "1101", false}, Case{"11??", "1199", true},
                          Case{"11*", "1100", true},   Case{"*00", "1100", true},   Case{"*", "", true},
                          Case{"1*0*0", "1100", true}, Case{"1*2", "1100", false},  Case{"?", "", false},
                          Case{"**", "ab", true},      Case{"a*b*c", "aXbYc", true}, Case{"a*b*c", "aXbY", false}})
        EXPECT_EQ(GlobMatch(c.pattern, c.text), c.match) << c.pattern << " ~ " << c.text;
}

class RuleSelection : public ::testing::Test {
protected:
    // The order of the rules matters: override-granted stands before overdraw, whose condition
    // also fits the resend with T.
    RuleSelection() {
        auto parsed = ParseRules(R"(
rule override-granted
  when code 1200 account 000000004235 override T
  kind A
  text ok
end
rule overdraw
  when code 1200 account 000000004235
  kind T
  text over
end
rule deposits
  when code 11*
  when at 13 Y
  kind A
  text deposit
end
rule vip
  when account 0000009999*
  kind A
  text vip
end
rule broken
  when malformed
  kind R
  text bad
end
rule default
  kind A
  text default
end
)", "rules");
        EXPECT_TRUE(parsed) << parsed.error().message;
        // A failed parse is recorded as a test failure but does not stop the constructor, so the
        // rules then stay empty.
        if (parsed) rules = std::move(parsed).value();
    }
    RuleSet rules;
};

TEST_F(RuleSelection, TakesTheFirstRuleThatMatchesElseTheDefault) {
    std::string newAccount = MakeRequest("2000");
    // Code 2000 misses "11*", so only the second when line, "at 13 Y", can choose deposits; the
    // index counts from 0.
    newAccount[13] = 'Y';
    struct Case {
        const char* what;
        std::string request;
        const char* rule;
    };
    // The malformed rule stands fourth among the matching rules, so a short record reaches broken
    // only because no earlier condition fits it: "CORVD1200" has the code 1200 but no account.
    const std::vector<Case> cases{
        {"code and account", MakeRequest("1200", "000000004235"), "overdraw"},
        {"and the override resend", MakeRequest("1200", "000000004235", 'T'), "override-granted"},
        {"same code, other account", MakeRequest("1200", "000000004236"), "default"},
        {"code prefix", MakeRequest("1100"), "deposits"},
        {"second when line", newAccount, "deposits"},
        {"account prefix", MakeRequest("3000", "000000999912"), "vip"},
        {"code prefix wins by order", MakeRequest("1100", "000000999912"), "deposits"},
        {"nothing special", MakeRequest("3000"), "default"},
        {"too short", "CORVD1200", "broken"},
        {"not CORVD", "XXXXX" + MakeRequest("3000").substr(5), "broken"},
        {"too long", MakeRequest("1100") + "0", "deposits"},   // the code still matches first
        {"empty", "", "broken"},
    };
    for (const Case& c : cases) EXPECT_EQ(SelectRule(rules, c.request).name, c.rule) << c.what;
}

TEST(WellFormedRequest, WantsTheWholeRecord) {
    EXPECT_TRUE(WellFormedRequest(MakeRequest("1100")));
    EXPECT_FALSE(WellFormedRequest(MakeRequest("1100").substr(0, 190)));
    // The leading CORVD is compared with case, so the same record with "corvd" is refused.
    EXPECT_FALSE(WellFormedRequest("corvd" + MakeRequest("1100").substr(5)));
}

}  // namespace
}  // namespace hostsim
