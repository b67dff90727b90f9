/*
 * Fills menus in memory from the database's rows and prints what came of it. ReportHostMenus feeds
 * the rows to HostMenuBuilder in the order MoveNext gives them, collects a line for each row that
 * placed nothing, and prints once reading has ended. The builder reaches the menus through map and
 * the printing reaches them through bar, so both must hold the same popups under matching numbers.
 */
#include "menu_report.h"

#include "shown_text.h"

#include "host/host_menu_build.h"
#include "host/sub_menu_set.h"

#include "platform/data/database.h"
#include "platform/ui/menu.h"
#include "platform/ui/menu_map.h"

#include <cstdio>
#include <string_view>

namespace hostdb {

namespace {

constexpr int kTellerMenus = 6;


// Null means that the row placed something, and the caller counts it so; a new outcome that places
// nothing needs its own case.
const char* whyNothing(marten::MenuRowOutcome outcome) {
    switch (outcome) {
    case marten::MenuRowOutcome::Removed: return "removed";
    case marten::MenuRowOutcome::NoMenu: return "no such menu (yet)";
    case marten::MenuRowOutcome::BadCommand: return "command identifier outside 1..65535";
    case marten::MenuRowOutcome::MenuFull: return "the menu is full";
    default: return nullptr;
    }
}

void writeItems(const plat::Menu& menu, int depth, std::ostream& out) {
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    for (int i = 0; i < menu.itemCount(); ++i) {
        const plat::MenuItem& item = *menu.itemAt(i);
        if (item.flags & plat::menuflag::Separator) out << indent << "----\n";
        else if (item.popup) {
            out << indent << shown(item.text) << " >\n";
            // Stops the descent at depth 32, where a popup's title is still printed but not its
            // items.
            if (depth < 32) writeItems(*item.popup, depth + 1, out);
        } else {
            out << indent << shown(item.text) << "  " << item.id << "\n";
        }
    }
}

}  // namespace

void ReportHostMenus(const std::string& path, std::ostream& out) {
    plat::Menu bar;
    plat::MenuMap map;
    for (int id = 1; id <= kTellerMenus; ++id) map.set(static_cast<std::uint16_t>(id), bar.appendPopup(""));

    // Takes the place of the whole report: nothing is printed while rows are read, so a failure at
    // a late row leaves no half-written summary.
    const auto cannot = [&](const std::string& why) {
        out << "host menus: " << shown(why) << "\n"
            << "  the teller application would end when it builds its menus:\n  "
            << shown(marten::kMenuDatabaseErrorMessage) << "\n";
    };
    auto database = plat::Database::open(path);
    if (!database) return cannot(database.error().message);
    auto set = marten::CSubMenuSet::Open(database.value());
    if (!set) return cannot(set.error().message);
    marten::HostMenuBuilder builder(map);
    std::size_t rows = 0, placed = 0;
    std::string skipped;
    while (true) {
        auto more = set.value().MoveNext();
        if (!more) return cannot(more.error().within(path).message);
        if (!more.value()) break;
        ++rows;
        const marten::SubMenuRow& row = set.value().Row();
        const marten::MenuRowResult result = builder.Apply(row);
        if (const char* why = whyNothing(result.outcome)) {
            skipped += "  row " + std::to_string(rows) + " (menu " + std::to_string(row.nMenuID) + ", position " +
                       std::to_string(row.nMenuPos) + ", \"" + shown(row.strMenuName) + "\"): " + why + "\n";
            // A full menu ends the reading, so rows counts up to and including this row: a stop at
            // the fifth gives 5, even if the table holds more.
            if (result.outcome == marten::MenuRowOutcome::MenuFull) {
                skipped += "  the building stops here with:\n  " + shown(marten::kMenuAppendFailedMessage) + "\n";
                break;
            }
            continue;
        }
        ++placed;
    }
    out << "host menus: " << rows << " rows in " << marten::CSubMenuSet::kTable << ", " << placed
        << " placed (into six empty menus 1 to 6)\n"
        << skipped;
    for (int id = 1; id <= kTellerMenus; ++id) {
        // Identifiers start at 1 and bar positions at 0, so menu 1 is subMenu(0).
        const plat::Menu& menu = *bar.subMenu(id - 1);
        if (menu.itemCount() == 0) continue;
        out << "menu " << id << ":\n";
        writeItems(menu, 1, out);
    }
}

}  // namespace hostdb
