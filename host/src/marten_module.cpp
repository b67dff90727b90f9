// Marten's exported entry points.
//
// Loading the library constructs the application object (which runs the
// configuration search) and then the one host engine, in that order; the
// start-up the loader runs next is the application object's initInstance().
#include "host_app.h"
#include "offline_host.h"

#include "platform/module_version.h"

CORVID_MODULE_VERSION(2, 1, 0, 5)

namespace {

const bool engineReady = [] {
    marten::HostApp();
    marten::TheHost();
    return true;
}();

}  // namespace

CORVID_EXPORT_SERVER_MODULE(marten::HostServer)
