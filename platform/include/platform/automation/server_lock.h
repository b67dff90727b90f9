// A lock on the module's server side, held for as long as the token lives.
//
// Every object the module hands out holds one, so the library is not unloaded
// while a client still has the object: the server's lock count is what
// DllCanUnloadNow answers from. Tokens move, never copy; a moved-from token
// holds nothing.
#pragma once

#include "platform/automation/server_module.h"

#include <utility>

namespace plat {

class ServerLock {
public:
    explicit ServerLock(ServerModule& server) : server_(&server) { server_->lock(); }
    ~ServerLock() {
        if (server_) server_->unlock();
    }
    ServerLock(ServerLock&& other) noexcept : server_(std::exchange(other.server_, nullptr)) {}
    ServerLock& operator=(ServerLock&& other) noexcept {
        if (this != &other) {
            if (server_) server_->unlock();
            server_ = std::exchange(other.server_, nullptr);
        }
        return *this;
    }
    ServerLock(const ServerLock&) = delete;
    ServerLock& operator=(const ServerLock&) = delete;

private:
    ServerModule* server_;
};

}  // namespace plat
