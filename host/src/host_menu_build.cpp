/*
 * Builds the site's entries into the teller application's menus, one table row at a time. Each row
 * names its parent menu by a key in the menu map; the builder makes the item and then replaces an
 * item of the same text or inserts a new one. A new popup with a usable child number enters the
 * map, so rows that fill it must come after the row that creates it. Items placed before a failure
 * stay in the menus.
 */
#include "host/host_menu_build.h"

#include "platform/data/database.h"
#include "platform/ui/menu.h"
#include "platform/ui/menu_map.h"

#include <limits>
#include <memory>
#include <optional>
#include <string_view>

namespace marten {

namespace {

// The longest item text the search for a same-text item reads: the rest of
// a longer text is not compared.
constexpr std::size_t kLongestTextRead = 255;

// Keys run from 1 to 65535; 65536 gives no key instead of wrapping to 0.
std::optional<std::uint16_t> MapKey(std::int32_t id) {
    if (id <= 0 || id > std::numeric_limits<std::uint16_t>::max()) return std::nullopt;
    return static_cast<std::uint16_t>(id);
}

std::string WithoutTrailingDots(std::string text) {
    while (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

// The position of the first item whose text is the name, or -1.
int SameTextPosition(const plat::Menu& menu, std::string_view name) {
    for (int position = 0; position < menu.itemCount(); ++position) {
        const std::string_view text = menu.itemAt(position)->text;
        if (text.substr(0, kLongestTextRead) == name) return position;
    }
    return -1;
}

}  // namespace

MenuRowResult HostMenuBuilder::Apply(SubMenuRow row) {
    // A name that ends in a dot is shown with two: the teller application's
    // convention for an entry that opens a dialog.
    if (!row.strMenuName.empty() && row.strMenuName.back() == '.') row.strMenuName += '.';
    if (row.bRemoved) return {MenuRowOutcome::Removed};
    const std::optional<std::uint16_t> parentKey = MapKey(row.nMenuID);
    plat::Menu* parent = parentKey ? map_.find(*parentKey) : nullptr;
    if (!parent) return {MenuRowOutcome::NoMenu};

    plat::MenuItem item;
    std::optional<std::uint16_t> childKey;
    if (row.bIsPopup) {
        item.flags = plat::menuflag::Popup;
        // A popup with a negative position loses its trailing dots, the doubled one included:
        // "Loans." becomes "Loans.." above and "Loans" here. With a position of 0 or more it keeps
        // both dots.
        item.text = row.nMenuPos < 0 ? WithoutTrailingDots(row.strMenuName) : row.strMenuName;
        item.popup = std::make_unique<plat::Menu>();
        childKey = MapKey(row.nChildID);
    } else if (row.bIsSeparator) {
        item.flags = plat::menuflag::Separator;
    } else {
        // Added in 64 bits so that a large nCommandID cannot overflow before the range test.
        const std::int64_t id = std::int64_t{row.nCommandID} + kSubMenuCommandBase;
        if (id <= 0 || id > std::numeric_limits<std::uint16_t>::max()) return {MenuRowOutcome::BadCommand};
        item.id = static_cast<int>(id);
        item.text = row.strMenuName;
    }

    const int count = parent->itemCount();
    const int same = row.nMenuPos < 0 ? SameTextPosition(*parent, row.strMenuName) : -1;
    // A replacement adds no item, so a full menu still accepts one.
    if (same < 0 && count >= kMostMenuItems) return {MenuRowOutcome::MenuFull};
    // Taken before the move below empties item.popup; the map needs the address afterwards.
    plat::Menu* popup = item.popup.get();
    MenuRowResult result;
    if (same >= 0) {
        parent->replaceItem(same, std::move(item));
        result = {MenuRowOutcome::Replaced, same};
    } else {
        // With 5 items, position 2 inserts before the third, while -1, 5 and 9 append at 5.
        const int position = row.nMenuPos >= 0 && row.nMenuPos < count ? row.nMenuPos : count;
        parent->insertItem(position, std::move(item));
        result = {MenuRowOutcome::Inserted, position};
    }
    // Done after the item is placed, so a row refused earlier leaves no pointer in the map to a
    // destroyed popup.
    if (popup && childKey) {
        map_.set(*childKey, *popup);
        result.popupEntered = true;
    }
    return result;
}

HostMenuBuild BuildHostMenusFromFile(const std::string& path, plat::MenuMap& map) {
    HostMenuBuild build;
    const auto failed = [&](const plat::Error& error) {
        build.failure = HostMenuBuild::Failure::Database;
        build.detail = error.message;
        return build;
    };
    auto database = plat::Database::open(path);
    if (!database) return failed(database.error());
    auto set = CSubMenuSet::Open(database.value());
    if (!set) return failed(set.error());
    HostMenuBuilder builder(map);
    while (true) {
        auto more = set.value().MoveNext();
        if (!more) return failed(more.error().within(path));
        if (!more.value()) break;
        ++build.rowsRead;
        const MenuRowResult placed = builder.Apply(set.value().Row());
        // Only a full menu ends the build; removed rows, unknown parents and bad commands are
        // passed over and count in rowsRead alone.
        if (placed.outcome == MenuRowOutcome::MenuFull) {
            build.failure = HostMenuBuild::Failure::Append;
            build.detail = path + ": " + CSubMenuSet::kTable + " row " + std::to_string(set.value().RowNumber()) +
                           ": menu " + std::to_string(set.value().Row().nMenuID) + " already holds " +
                           std::to_string(kMostMenuItems) + " items";
            return build;
        }
        if (placed.outcome == MenuRowOutcome::Inserted || placed.outcome == MenuRowOutcome::Replaced)
            ++build.rowsPlaced;
    }
    return build;
}

}  // namespace marten
