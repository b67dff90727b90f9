// Building the site's host entries into the teller application's menus,
// from the rows of SubMenuItems (sub_menu_set.h).
//
// The engine's BuildHostMenus runs BuildHostMenusFromFile once, when the
// teller application asks; the hostdb tool's check runs it over a menu bar
// of its own to show what the menus would hold. Rows are applied in the
// table's order (menu, then position): a popup row enters its new menu in
// the map under its child identifier, so only rows read after it can fill
// it. A row that names no menu of the map, or is marked removed, changes
// nothing; a menu that already holds kMostMenuItems items takes no more, and
// the building stops there (what was placed before stays).
#pragma once

#include "host/sub_menu_set.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {
class MenuMap;
}

namespace marten {

inline constexpr const char* kMenuAppendFailedMessage =
    "Error appending Corvid32 menu with host specific transaction entries.\nPlease notify your system admin.";
inline constexpr const char* kMenuDatabaseErrorMessage =
    "Errors occurred while building menus from the host.mdb.\nPlease contact your system administrator.";

// The most items one menu takes from the site's rows: a menu taller than the
// screen is of no use, and a hostile table could otherwise make the
// building's search for an item of the same text run for ever.
inline constexpr int kMostMenuItems = 1024;

// A menu command's identifier is the row's nCommandID plus this.
inline constexpr std::int32_t kSubMenuCommandBase = 1024;

enum class MenuRowOutcome {
    Inserted,          // at its position, or appended (no item of its text)
    Replaced,          // in place of the item of its text
    Removed,           // bRemoved: ignored
    NoMenu,            // nMenuID <= 0, or no menu of the map under it
    BadCommand,        // a command whose identifier is outside 1..65535
    MenuFull,          // the menu holds kMostMenuItems items: the building stops
};

// What a row did, and where.
struct MenuRowResult {
    MenuRowOutcome outcome = MenuRowOutcome::NoMenu;
    int position = -1;          // where the item was placed
    bool popupEntered = false;  // a popup entered in the map (nChildID within 1..65535)
};

// The rules for one row: the text's dots, the item it makes, where it goes.
// The map must live while the builder is used.
class HostMenuBuilder {
public:
    explicit HostMenuBuilder(plat::MenuMap& map) : map_(map) {}
    MenuRowResult Apply(SubMenuRow row);

private:
    plat::MenuMap& map_;
};

struct HostMenuBuild {
    enum class Failure { None, Database, Append };
    Failure failure = Failure::None;
    std::string detail;          // a database error: what failed, on which file, table, row or column
    std::size_t rowsRead = 0;    // rows applied before the end or the error
    std::size_t rowsPlaced = 0;  // of them, those that inserted or replaced an item

    bool ok() const { return failure == Failure::None; }
};

// Applies every row of SubMenuItems in path to the menus of the map.
HostMenuBuild BuildHostMenusFromFile(const std::string& path, plat::MenuMap& map);

}  // namespace marten
