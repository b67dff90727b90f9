/*
 * Keeps the registered application pointer without owning it; null until one is set.
 */
#include "support/module_app_access.h"

namespace support {

namespace {
plat::ModuleApp* gModuleApp = nullptr;
}

plat::ModuleApp* moduleApp() { return gModuleApp; }

void setModuleApp(plat::ModuleApp* app) { gModuleApp = app; }

}  // namespace support
