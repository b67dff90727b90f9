// The client side of automation: creating objects and holding modules.
//
// createObject() looks the ProgID up in the registry, loads the module once
// per process, runs its start-up once (a module whose start-up fails is
// unloaded and the creation fails), takes its class factory and creates the
// object. Modules stay loaded until freeUnusedModules() finds one that can
// unload, or unloadAllModules() at the end of the program; each unload runs
// the module's shut-down first. Single user-interface thread: call these from
// the thread that created the objects.
#pragma once

#include "platform/automation/class_id.h"
#include "platform/automation/dispatch_ptr.h"
#include "platform/base/result.h"

#include <string>
#include <string_view>

namespace plat {

Result<ClassId> classIdFromProgId(std::string_view progId);

Result<DispatchPtr> createObject(std::string_view progId);
Result<DispatchPtr> createObject(const ClassId& classId);

// Loads (and starts) the module serving classId without creating an object.
Result<void> loadModuleFor(const ClassId& classId);

void freeUnusedModules();
void unloadAllModules();

// Keeps the modules of a program's automation session: unloads them all when
// it goes out of scope (after the program has released its objects).
class AutomationSession {
public:
    AutomationSession() = default;
    ~AutomationSession() { unloadAllModules(); }
    AutomationSession(const AutomationSession&) = delete;
    AutomationSession& operator=(const AutomationSession&) = delete;
};

}  // namespace plat
