// hostdb check's host menus: what the site's SubMenuItems rows would put
// into the teller application's menus.
//
// The rows go through the host module's own builder (host_menu_build.h) into
// a bar of six empty menus under the identifiers 1 to 6, as the teller
// application's menu map holds its menus; a row that replaces an item of the
// teller application's own is therefore shown appended. Each row that
// places nothing is listed with why; then each menu that holds items, as a
// tree.
#pragma once

#include <ostream>
#include <string>

namespace hostdb {

// Writes the report to out. A file whose menus the host module could not
// build (no SubMenuItems, a missing column, a bad cell) is said so: the
// teller application would end when it builds its menus.
void ReportHostMenus(const std::string& path, std::ostream& out);

}  // namespace hostdb
