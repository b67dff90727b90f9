/*
 * Registers the passbook class during construction; its factory keeps this for later calls, which
 * works because the module can be neither copied nor moved.
 */
#include "passbook_module.h"

#include "passbook_target.h"

#include "interfaces/passbook_members.h"

namespace siskin {

CPassbookModule::CPassbookModule() : m_app("SiskinSvr"), m_server(m_app) {
    m_server.addClass({passbook::kProgId, *plat::ClassId::parse(kPassbookTargetClassId), [this] {
                           return static_cast<plat::Dispatch*>(new CPassbookTarget(plat::ServerLock(m_server)));
                       }});
}

}  // namespace siskin
