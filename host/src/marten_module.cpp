// Marten's exported entry points.
//
// The module's parts are built by its one root, when the library loads: the
// engine reads its settings then, not at the first call. The start-up the
// loader runs next is the application object's initInstance().
#include "host_module_root.h"

#include "product_version.h"

#include "platform/automation/module_version.h"

// One step more, so that the four numbers are spread out before the note's
// macro counts its arguments.
#define MARTEN_VERSION_NOTE(...) CORVID_MODULE_VERSION(__VA_ARGS__)
MARTEN_VERSION_NOTE(CORVID_PRODUCT_VERSION_PARTS)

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
