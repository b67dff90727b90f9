// Text from a host.mdb as hostdb prints it: control characters escaped as
// \xHH, so that a hostile file cannot drive the terminal.
#pragma once

#include <string>
#include <string_view>

namespace hostdb {

std::string shown(std::string_view text);

}  // namespace hostdb
