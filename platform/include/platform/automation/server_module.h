// The server side of a module: what an in-process automation server exports.
//
// A module defines one ServerModule (holding its application object and the
// class factories of its classes) and exports it with
// CORVID_EXPORT_SERVER_MODULE(accessor). That defines the four standard entry
// points (DllGetClassObject, DllCanUnloadNow, DllRegisterServer,
// DllUnregisterServer) plus the start-up and shut-down that the layer runs
// around the module's life. Rules: each object the module hands out holds a
// lock (lock() in its constructor, unlock() in its destructor) so the module
// is not unloaded under it; no exception leaves an exported function.
#pragma once

#include "platform/automation/class_id.h"
#include "platform/automation/dispatch_ptr.h"
#include "platform/automation/module_app.h"
#include "platform/base/status.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// A class factory, as handed out by DllGetClassObject. Reference-counted by
// the caller holding it through the module's lock, not on its own.
class ClassFactory {
public:
    virtual ~ClassFactory() = default;
    virtual Status createInstance(DispatchPtr& object) = 0;
    virtual void lockServer(bool lock) = 0;
};

struct ServedClass {
    std::string progId;
    ClassId classId;
    std::function<Dispatch*()> create;   // a new object with no references taken yet
};

class ServerModule {
public:
    explicit ServerModule(ModuleApp& app) : app_(app) {}
    ~ServerModule();
    ServerModule(const ServerModule&) = delete;
    ServerModule& operator=(const ServerModule&) = delete;

    ModuleApp& app() { return app_; }

    void addClass(ServedClass served);

    void lock() { ++locks_; }
    void unlock() { --locks_; }
    long lockCount() const { return locks_; }

    // Whether DllUnregisterServer really removes the entries (some servers
    // keep them, so that a reinstall finds them in place).
    void setUnregisterRemoves(bool removes) { unregisterRemoves_ = removes; }

    // The exported entry points forward here.
    Status getClassObject(const ClassId* classId, ClassFactory** factory);
    Status canUnloadNow() const { return locks_ == 0 ? Status::Ok : Status::False; }
    Status registerServer(const std::string& modulePath);
    Status unregisterServer();
    Status startup();
    void shutdown();

private:
    class Factory;

    ModuleApp& app_;
    std::vector<ServedClass> classes_;
    std::vector<Factory*> factories_;
    std::atomic<long> locks_{0};
    bool unregisterRemoves_ = true;
    bool started_ = false;
};

// The path of the shared object that contains `address` (dladdr).
std::string modulePathOf(const void* address);

// The entry points a module exports, by name. The loader looks them up.
namespace exports {
using GetClassObject = std::int32_t (*)(const ClassId*, ClassFactory**);
using CanUnloadNow = std::int32_t (*)();
using RegisterServer = std::int32_t (*)();
using UnregisterServer = std::int32_t (*)();
using Startup = std::int32_t (*)();
using Shutdown = void (*)();
}  // namespace exports

}  // namespace plat

#define CORVID_SERVER_EXPORT extern "C" __attribute__((visibility("default")))

// Defines the module's exported entry points on the ServerModule& that
// `accessor()` returns.
#define CORVID_EXPORT_SERVER_MODULE(accessor)                                                      \
    namespace {                                                                                    \
    const int corvidModuleAnchor = 0;                                                              \
    template <class F>                                                                             \
    std::int32_t corvidGuard(F&& f) {                                                              \
        try {                                                                                      \
            return static_cast<std::int32_t>(f());                                                 \
        } catch (...) {                                                                            \
            return static_cast<std::int32_t>(::plat::Status::Failed);                              \
        }                                                                                          \
    }                                                                                              \
    }                                                                                              \
    CORVID_SERVER_EXPORT std::int32_t DllGetClassObject(const ::plat::ClassId* id,                \
                                                        ::plat::ClassFactory** factory) {          \
        return corvidGuard([&] { return accessor().getClassObject(id, factory); });                \
    }                                                                                              \
    CORVID_SERVER_EXPORT std::int32_t DllCanUnloadNow() {                                          \
        return corvidGuard([&] { return accessor().canUnloadNow(); });                             \
    }                                                                                              \
    CORVID_SERVER_EXPORT std::int32_t DllRegisterServer() {                                        \
        return corvidGuard(                                                                        \
            [&] { return accessor().registerServer(::plat::modulePathOf(&corvidModuleAnchor)); }); \
    }                                                                                              \
    CORVID_SERVER_EXPORT std::int32_t DllUnregisterServer() {                                      \
        return corvidGuard([&] { return accessor().unregisterServer(); });                         \
    }                                                                                              \
    CORVID_SERVER_EXPORT std::int32_t CorvidModuleStartup() {                                      \
        return corvidGuard([&] { return accessor().startup(); });                                  \
    }                                                                                              \
    CORVID_SERVER_EXPORT void CorvidModuleShutdown() {                                             \
        try {                                                                                      \
            accessor().shutdown();                                                                 \
        } catch (...) {                                                                            \
        }                                                                                          \
    }
