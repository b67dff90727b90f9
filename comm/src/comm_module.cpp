#include "comm_module.h"

#include "comm_target.h"
#include "platform/automation/server_lock.h"

namespace plover {

CCommModule::CCommModule() : m_app(m_line, m_simulation), m_server(m_app) {
    m_server.addClass({kCommTargetProgId, *plat::ClassId::parse(kCommTargetClassId), [this] {
                           return static_cast<plat::Dispatch*>(
                               new CCommTarget(m_app.Transport(), m_app.WaitScreen(), plat::ServerLock(m_server)));
                       }});
    // Unregistering keeps the entries: a reinstall finds them in place.
    m_server.setUnregisterRemoves(false);
}

}  // namespace plover
