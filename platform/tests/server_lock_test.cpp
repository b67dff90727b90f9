// A module's objects hold a lock token on its server side: one lock however
// the token moves, given back once.
#include "platform/automation/server_lock.h"

#include "platform/automation/module_app.h"

#include <gtest/gtest.h>

#include <utility>

namespace plat {
namespace {

TEST(ServerLock, IsReleasedOnceWhereverItMoves) {
    ModuleApp app("Lockless");
    ServerModule server(app);
    {
        ServerLock a(server);
        ServerLock b(std::move(a));
        EXPECT_EQ(server.lockCount(), 1);
        ServerLock c(server);
        c = std::move(b);   // c gives up its own lock and takes b's
        EXPECT_EQ(server.lockCount(), 1);
    }
    EXPECT_EQ(server.lockCount(), 0);
    EXPECT_EQ(server.canUnloadNow(), Status::Ok);
}

}  // namespace
}  // namespace plat
