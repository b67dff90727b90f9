// A lock on the module for as long as an object the module handed out
// lives: the loader does not unload a module while its server side counts a
// lock.
#pragma once

#include "platform/server_module.h"

#include <utility>

namespace siskin {

class CModuleLock {
public:
    explicit CModuleLock(plat::ServerModule& server) : m_pServer(&server) { server.lock(); }
    ~CModuleLock() {
        if (m_pServer) m_pServer->unlock();
    }
    CModuleLock(CModuleLock&& other) noexcept : m_pServer(std::exchange(other.m_pServer, nullptr)) {}
    CModuleLock(const CModuleLock&) = delete;
    CModuleLock& operator=(const CModuleLock&) = delete;
    CModuleLock& operator=(CModuleLock&&) = delete;

private:
    plat::ServerModule* m_pServer;
};

}  // namespace siskin
