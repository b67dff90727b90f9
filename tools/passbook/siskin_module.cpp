// The passbook stand-in's exported entry points and version, on the
// module's one root.
#include "passbook_module.h"

#include "platform/automation/module_version.h"

CORVID_MODULE_VERSION(1, 0, 0, 0)

namespace {

// Built when the library is loaded, destroyed when it is unloaded.
siskin::CPassbookModule passbookModule;

plat::ServerModule& passbookServer() { return passbookModule.Server(); }

}  // namespace

CORVID_EXPORT_SERVER_MODULE(passbookServer)
