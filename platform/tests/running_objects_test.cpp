/*
 * Checks the table of active objects, in which an object is registered under a class id and looked
 * up by it. The live count in SampleObject shows when an object is really destroyed, which tells a
 * strong registration from a weak one.
 */
#include "platform/automation/running_objects.h"

#include "sample_object.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

using testing::SampleObject;

const ClassId kClass = *ClassId::parse("{11111111-2222-3333-4444-555555555555}");
const ClassId kOther = *ClassId::parse("{11111111-2222-3333-4444-666666666666}");

TEST(RunningObjects, AStrongRegistrationKeepsTheObjectUntilRevoked) {
    int before = SampleObject::alive;
    auto cookie = registerActiveObject(kClass, new SampleObject, Registration::Strong);
    ASSERT_TRUE(cookie);
    auto found = getActiveObject(kClass);
    ASSERT_TRUE(found);
    EXPECT_EQ(found.value()->className(), "SampleObject");
    // Drops the test's own reference, so only the registration keeps the object alive; otherwise
    // it would outlive the revoke below.
    found.value().reset();
    EXPECT_EQ(SampleObject::alive, before + 1);
    ASSERT_TRUE(revokeActiveObject(cookie.value()));
    EXPECT_EQ(SampleObject::alive, before);
    EXPECT_TRUE(getActiveObject(kClass).error().is(Status::NotActive));
    EXPECT_FALSE(revokeActiveObject(cookie.value()));
}

TEST(RunningObjects, AWeakRegistrationVanishesWithItsObject) {
    DispatchPtr object(new SampleObject);
    auto cookie = registerActiveObject(kOther, object.get(), Registration::Weak);
    ASSERT_TRUE(cookie);
    // The reference returned here ends with the statement, so the reset below releases the last
    // one.
    ASSERT_TRUE(getActiveObject(kOther));
    object.reset();
    EXPECT_FALSE(getActiveObject(kOther));
}

}  // namespace
}  // namespace plat
