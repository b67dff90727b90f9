// Marten's exported entry points.
//
// The module's parts are built by its one root, when the library loads: the
// engine reads its settings then, not at the first call. The start-up the
// loader runs next is the application object's initInstance().
#include "host_module_root.h"

#include "platform/module_version.h"

CORVID_MODULE_VERSION(2, 1, 0, 5)

namespace {

// A function-local static, so that the root is never built before the
// support library's own statics, whatever order the loader runs them in.
marten::CHostModuleRoot& Root() {
    static marten::CHostModuleRoot root;
    return root;
}

[[maybe_unused]] const marten::CHostModuleRoot& builtAtLoad = Root();

plat::ServerModule& Server() { return Root().Server(); }

}  // namespace

CORVID_EXPORT_SERVER_MODULE(Server)
