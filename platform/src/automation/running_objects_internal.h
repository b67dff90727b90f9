// Between Dispatch and the running-object table: a dying object drops its
// weak registrations, so the table never hands out a dead object.
#pragma once

namespace plat {
class Dispatch;
namespace detail {
void forgetWeakRegistrations(const Dispatch* object);
}
}  // namespace plat
