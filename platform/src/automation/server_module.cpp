/*
 * Serves the classes of one module: it hands out factories for them, writes them to the class
 * registry and starts and stops the application object. Classes are added with addClass, and
 * getClassObject then builds a factory the first time a class is asked for and keeps it for later
 * requests. The start and stop calls are paired through started_, so repeated calls do nothing.
 */
#include "platform/automation/server_module.h"

#include "platform/automation/dispatch.h"
#include "platform/automation/registry.h"

#include <dlfcn.h>

namespace plat {

class ServerModule::Factory : public ClassFactory {
public:
    Factory(ServerModule& module, const ServedClass& served) : module_(module), served_(served) {}

    Status createInstance(DispatchPtr& object) override {
        Dispatch* created = served_.create();
        if (!created) return Status::OutOfMemory;
        object = DispatchPtr(created);
        return Status::Ok;
    }

    void lockServer(bool lock) override { lock ? module_.lock() : module_.unlock(); }

    const ClassId& classId() const { return served_.classId; }

private:
    ServerModule& module_;
    // This refers to the module's own record rather than a copy, so the record must stay in place
    // as long as the factory lives.
    const ServedClass& served_;
};

// The module owns its factories, so pointers obtained from getClassObject end with it.
ServerModule::~ServerModule() {
    for (Factory* f : factories_) delete f;
}

void ServerModule::addClass(ServedClass served) {
    classes_.push_back(std::move(served));
}

Status ServerModule::getClassObject(const ClassId* classId, ClassFactory** factory) {
    if (!classId || !factory) return Status::InvalidArgument;
    *factory = nullptr;
    // An existing factory is reused, so repeated requests for a class get the same pointer.
    for (Factory* f : factories_)
        if (f->classId() == *classId) {
            *factory = f;
            return Status::Ok;
        }
    for (const ServedClass& served : classes_)
        if (served.classId == *classId) {
            factories_.push_back(new Factory(*this, served));
            *factory = factories_.back();
            return Status::Ok;
        }
    return Status::ClassNotAvailable;
}

// Stops at the first failure, and classes registered before it stay registered.
Status ServerModule::registerServer(const std::string& modulePath) {
    for (const ServedClass& served : classes_)
        if (!registerClass({served.progId, served.classId, modulePath})) return Status::Failed;
    return Status::Ok;
}

Status ServerModule::unregisterServer() {
    if (!unregisterRemoves_) return Status::Ok;
    for (const ServedClass& served : classes_)
        if (!unregisterClass(served.progId)) return Status::Failed;
    return Status::Ok;
}

Status ServerModule::startup() {
    if (started_) return Status::Ok;
    // When initInstance fails, started_ stays false, so a later call tries again.
    if (!app_.initInstance()) return Status::InitFailed;
    started_ = true;
    return Status::Ok;
}

void ServerModule::shutdown() {
    if (!started_) return;
    started_ = false;
    app_.exitInstance();
}

std::string modulePathOf(const void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || !info.dli_fname) return {};
    char resolved[4096];
    // If the path cannot be resolved, the name known to the loader is returned as it is.
    if (realpath(info.dli_fname, resolved)) return resolved;
    return info.dli_fname;
}

}  // namespace plat
