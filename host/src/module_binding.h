// Binding the automation servers Marten works with: the comm transport and
// the passbook printer component.
//
// A server already running in the process (offered in the running-object
// table) is shared rather than duplicated; otherwise a new object is made.
// Each way of failing has its own message, shown with the warning icon, and
// a module that cannot bind refuses to start.
#pragma once

#include "platform/automation/class_id.h"
#include "platform/automation/dispatch_ptr.h"

#include <optional>
#include <string_view>

namespace marten {

struct BindingMessages {
    int notRegistered;   // the ProgID has no class in the registry
    int notAnswering;    // a running instance gives no automation interface
    int notCreated;      // the class could not be made
};

struct BoundServer {
    plat::ClassId classId;
    plat::DispatchPtr object;
    bool created = false;   // made here, not taken from the running-object table
};

// The server of progId, or nothing after its message was shown.
std::optional<BoundServer> BindServer(std::string_view progId, const BindingMessages& messages);

}  // namespace marten
