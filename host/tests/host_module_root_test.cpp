// The module's parts as its root wires them: the objects it hands out hold
// the server side's lock for their life, so the module cannot be unloaded
// under a client.
#include "host_module_root.h"
#include "test_workstation.h"

#include "platform/automation/dispatch_ptr.h"
#include "platform/automation/module_app.h"

#include <gtest/gtest.h>

namespace marten {
namespace {

TEST(HostModuleRoot, AHostTargetLocksTheServerForItsLife) {
    plat::ServerModule& server = testing::Module().Server();
    const long before = server.lockCount();
    {
        plat::DispatchPtr first{testing::Module().NewHostTarget()};
        plat::DispatchPtr second{testing::Module().NewHostTarget()};
        EXPECT_EQ(server.lockCount(), before + 2);
        EXPECT_EQ(server.canUnloadNow(), plat::Status::False);
        first.reset();
        EXPECT_EQ(server.lockCount(), before + 1);
    }
    EXPECT_EQ(server.lockCount(), before);
}

}  // namespace
}  // namespace marten
