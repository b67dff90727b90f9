// The module's application object, as the support library sees it.
//
// The support library is linked statically into each module, so each module
// has its own copy of this pointer. A module's application object registers
// itself from its constructor (setModuleApp(this)) and clears it from its
// destructor (setModuleApp(nullptr)). The configuration search stores the
// product directory in it and the audit log takes the module's name from it.
// Rule: code that asks must cope with nullptr ("no application object"): the
// paths are then read from the locator file and log lines carry no name.
#pragma once

namespace plat {
class ModuleApp;
}

namespace support {

plat::ModuleApp* moduleApp();          // nullptr when the module has none
void setModuleApp(plat::ModuleApp* app);

}  // namespace support
