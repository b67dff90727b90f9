// Loading modules and creating their objects.
#include "platform/automation/object_creation.h"

#include "platform/automation/dispatch.h"
#include "platform/automation/registry.h"
#include "platform/automation/server_module.h"
#include "platform/base/status.h"

#include <dlfcn.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace plat {

namespace {

// The start-up entry point is not kept, as it is called once, while loading.
struct LoadedModule {
    std::string path;
    void* handle = nullptr;
    exports::GetClassObject getClassObject = nullptr;
    exports::CanUnloadNow canUnloadNow = nullptr;
    exports::Shutdown shutdown = nullptr;
};

// In load order.
std::vector<std::unique_ptr<LoadedModule>>& modules() {
    // Never deleted, so the list can still be used while other static objects are being destroyed
    // at exit.
    static auto* list = new std::vector<std::unique_ptr<LoadedModule>>;
    return *list;
}

Error errorOf(Status s, std::string text) {
    return Error::ofStatus(s, std::move(text));
}

// Null when the library does not export the name; load() checks for that.
template <class F>
F symbol(void* handle, const char* name) {
    return reinterpret_cast<F>(dlsym(handle, name));
}

// Returns the entry already listed for this path, or loads the library and starts it. The list
// owns the entry, so the pointer is good until the module is unloaded.
Result<LoadedModule*> load(const std::string& path) {
    for (auto& m : modules())
        if (m->path == path) return m.get();

    // RTLD_NOW makes an unresolved symbol fail here and not in a later call; RTLD_LOCAL keeps the
    // module's symbols out of the lookups of libraries loaded later, as every module exports the
    // same names.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        return errorOf(Status::ModuleNotFound, "cannot load module " + path + ": " + (why ? why : "unknown reason"));
    }
    auto m = std::make_unique<LoadedModule>();
    m->path = path;
    m->handle = handle;
    m->getClassObject = symbol<exports::GetClassObject>(handle, "DllGetClassObject");
    m->canUnloadNow = symbol<exports::CanUnloadNow>(handle, "DllCanUnloadNow");
    m->shutdown = symbol<exports::Shutdown>(handle, "CorvidModuleShutdown");
    auto startup = symbol<exports::Startup>(handle, "CorvidModuleStartup");
    if (!m->getClassObject || !m->canUnloadNow || !startup || !m->shutdown) {
        dlclose(handle);
        return errorOf(Status::ProcedureNotFound, "module " + path + " lacks the automation server entry points");
    }
    // Listed before start-up, so an object the start-up creates from another
    // module does not load this one twice.
    modules().push_back(std::move(m));
    // The address of the entry itself: the start-up may load more modules and make the vector move
    // its pointers, but the entries stay where they are.
    LoadedModule* loaded = modules().back().get();
    Status started = static_cast<Status>(startup());
    if (started != Status::Ok) {
        loaded->shutdown();
        // Searched for by address, since modules loaded during the start-up may now stand behind
        // it.
        std::erase_if(modules(), [&](const auto& p) { return p.get() == loaded; });
        dlclose(handle);
        return errorOf(Status::InitFailed, "the start-up of module " + path + " failed");
    }
    return loaded;
}

Result<LoadedModule*> moduleFor(const ClassId& classId) {
    std::optional<ClassRegistration> entry = findByClassId(classId);
    if (!entry)
        return errorOf(Status::ClassNotRegistered,
                       "class " + classId.toString() + " is not registered in " + registryPath());
    return load(entry->modulePath);
}

// The shut-down runs while the code is still mapped. The handle is copied out first because
// erasing the entry destroys m.
void unload(LoadedModule* m) {
    m->shutdown();
    void* handle = m->handle;
    std::erase_if(modules(), [&](const auto& p) { return p.get() == m; });
    dlclose(handle);
}

}  // namespace

Result<ClassId> classIdFromProgId(std::string_view progId) {
    std::optional<ClassRegistration> entry = findByProgId(progId);
    if (!entry)
        return errorOf(Status::ClassNotRegistered,
                       "\"" + std::string(progId) + "\" is not registered in " + registryPath());
    return entry->classId;
}

Result<void> loadModuleFor(const ClassId& classId) {
    Result<LoadedModule*> m = moduleFor(classId);
    if (!m) return m.error();
    return success();
}

// Finds the module registered for the class, loads it if needed, and asks its class factory for an
// object. A module that reports Ok but hands back no factory or no object counts as a failure too,
// so a successful result always holds an object.
Result<DispatchPtr> createObject(const ClassId& classId) {
    Result<LoadedModule*> m = moduleFor(classId);
    if (!m) return m.error();
    ClassFactory* factory = nullptr;
    Status s = static_cast<Status>(m.value()->getClassObject(&classId, &factory));
    if (s != Status::Ok || !factory)
        return errorOf(s == Status::Ok ? Status::ClassNotAvailable : s,
                       "module " + m.value()->path + " does not serve class " + classId.toString());
    DispatchPtr object;
    s = factory->createInstance(object);
    if (s != Status::Ok || !object)
        return errorOf(s == Status::Ok ? Status::Failed : s, "the class factory of " + classId.toString() + " failed");
    return object;
}

Result<DispatchPtr> createObject(std::string_view progId) {
    Result<ClassId> id = classIdFromProgId(progId);
    if (!id) return id.error();
    return createObject(id.value());
}

// Unloads one module at a time, newest first, and starts again after each, because erasing
// invalidates the iterators and a shut-down may free another module. If A holds objects of the
// later B, the first pass finds B busy and unloads A; the second can then unload B.
void freeUnusedModules() {
    for (bool again = true; again;) {
        again = false;
        auto& list = modules();
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (static_cast<Status>((*it)->canUnloadNow()) == Status::Ok) {
                unload(it->get());
                again = true;
                break;
            }
    }
}

void unloadAllModules() {
    // Shut down in load order: a module that loaded another during its own
    // start-up holds that one's objects and releases them in its shut-down.
    // Only when every module has shut down is any code unmapped.
    std::vector<std::unique_ptr<LoadedModule>> list = std::move(modules());
    // The shared list is empty before the first shut-down runs, so a call to freeUnusedModules()
    // from inside one finds nothing to unload a second time.
    modules().clear();
    for (auto& m : list) m->shutdown();
    for (auto it = list.rbegin(); it != list.rend(); ++it) dlclose((*it)->handle);
}

}  // namespace plat
