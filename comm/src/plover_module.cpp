// Plover's exported entry points and version.
//
// Loading the library builds the transport, the server side and the
// application object, in that order; they go in reverse order at unload,
// the transport closing any connection that is still open.
#include "comm_module_app.h"
#include "telnet_comm.h"

#include "platform/module_version.h"

CORVID_MODULE_VERSION(2, 0, 0, 6)

namespace {

const bool moduleObjectsBuilt = [] {
    plover::Line();
    plover::CommServer();
    return true;
}();

}  // namespace

CORVID_EXPORT_SERVER_MODULE(plover::CommServer)
