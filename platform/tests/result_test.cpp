/*
 * Checks how errors travel through Result and PLAT_TRY, and how an Error is identified. A helper
 * runs three steps and logs each one, so the tests can see both which error came back and where
 * the run stopped. The second test checks that an error number counts only together with its
 * domain.
 */
#include "platform/base/result.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace plat {
namespace {

// Three steps, of which the one named in `failAt` fails; the rest record
// that they ran.
Result<int> steps(int failAt, std::vector<int>& ran) {
    auto step = [&](int n) -> Result<void> {
        ran.push_back(n);
        if (n == failAt) return Error::ofErrno(EACCES, "step " + std::to_string(n));
        return success();
    };
    auto counted = [&](int n) -> Result<int> {
        ran.push_back(n);
        if (n == failAt) return Error::ofStatus(Status::TypeMismatch, "step " + std::to_string(n));
        return n * 10;
    };
    PLAT_TRY(step(1));
    // PLAT_TRY also takes a Result that carries a value, here 20, which is dropped. Its error
    // still leaves through this function's own return type.
    PLAT_TRY(counted(2));
    PLAT_TRY(step(3));
    return 42;
}

TEST(EarlyReturn, TheFirstFailedStepIsTheAnswerAndNothingAfterItRuns) {
    struct Case {
        int failAt;
        std::vector<int> ran;
        // Step 2 fails in another domain than steps 1 and 3, so this shows the original error is
        // passed on rather than rebuilt.
        ErrorDomain domain;
    };
    for (const Case& c : {Case{1, {1}, ErrorDomain::Errno}, Case{2, {1, 2}, ErrorDomain::Automation},
                          Case{3, {1, 2, 3}, ErrorDomain::Errno}}) {
        std::vector<int> ran;
        Result<int> r = steps(c.failAt, ran);
        ASSERT_FALSE(r) << c.failAt;
        EXPECT_EQ(ran, c.ran);
        EXPECT_EQ(r.error().domain, c.domain);
        EXPECT_EQ(r.error().message, "step " + std::to_string(c.failAt));
    }
    std::vector<int> ran;
    // No step is numbered 0, so all three run and 42 comes back.
    Result<int> r = steps(0, ran);
    ASSERT_TRUE(r);
    EXPECT_EQ(r.value(), 42);
}

TEST(ErrorDomains, ANumberIsOnlyItsErrorInItsOwnDomain) {
    const Error noEntry = Error::ofErrno(ENOENT, "cannot read x");
    EXPECT_TRUE(noEntry.is(ErrorDomain::Errno, ENOENT));
    EXPECT_FALSE(noEntry.is(ErrorDomain::Sockets, ENOENT));
    EXPECT_FALSE(Error::plain("bad input").is(ErrorDomain::Errno, 0));
    EXPECT_TRUE(Error::ofStatus(Status::NotActive, "none").is(Status::NotActive));
    EXPECT_FALSE(Error::ofErrno(static_cast<int>(Status::NotActive), "none").is(Status::NotActive));

    // Adding context puts text in front of the message but keeps the domain and number, so callers
    // can still test for ENOENT.
    const Error outer = noEntry.within("cannot load the font");
    EXPECT_TRUE(outer.is(ErrorDomain::Errno, ENOENT));
    EXPECT_EQ(outer.message, "cannot load the font: cannot read x");
}

}  // namespace
}  // namespace plat
