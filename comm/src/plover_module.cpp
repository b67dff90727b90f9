// Plover's exported entry points and version, on the module's one root.
#include "comm_module.h"

#include "platform/automation/module_version.h"

CORVID_MODULE_VERSION(2, 0, 0, 6)

namespace {

// Built when the library is loaded, destroyed when it is unloaded.
plover::CCommModule ploverModule;

plat::ServerModule& ploverServer() { return ploverModule.Server(); }

}  // namespace

CORVID_EXPORT_SERVER_MODULE(ploverServer)
