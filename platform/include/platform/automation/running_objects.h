// The running-object table: automation objects that a process offers to
// whoever asks for their class.
//
// A strong registration holds a reference until it is revoked. A weak one
// holds none: the entry disappears by itself when the object dies, so a
// lookup never returns a dead object. Registrations are per process.
#pragma once

#include "platform/automation/class_id.h"
#include "platform/automation/dispatch_ptr.h"
#include "platform/base/result.h"

#include <cstdint>

namespace plat {

enum class Registration { Strong, Weak };

// Returns the cookie that revokes the entry (never 0).
Result<std::uint32_t> registerActiveObject(const ClassId& classId, Dispatch* object, Registration kind);
Result<void> revokeActiveObject(std::uint32_t cookie);
// The newest live registration of the class; Status::NotActive when there is none.
Result<DispatchPtr> getActiveObject(const ClassId& classId);

}  // namespace plat
