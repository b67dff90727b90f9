// The stand-in's parts, owned by one object: its application object and its
// server side, which makes each CPassbookTarget with a lock on the module.
#pragma once

#include "platform/automation/module_app.h"
#include "platform/automation/server_module.h"

namespace siskin {

inline constexpr const char* kPassbookTargetClassId = "{5C1E2B7A-9D3F-4A68-B0E4-7F2A6C8D1E93}";

class CPassbookModule {
public:
    CPassbookModule();
    CPassbookModule(const CPassbookModule&) = delete;
    CPassbookModule& operator=(const CPassbookModule&) = delete;

    plat::ServerModule& Server() { return m_server; }

private:
    plat::ModuleApp m_app;
    plat::ServerModule m_server;
};

}  // namespace siskin
