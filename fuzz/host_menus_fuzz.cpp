// The building of the host menus (host/src/host_menu_build.cpp,
// sub_menu_set.cpp) from a SubMenuItems table, into a bar of the teller
// application's six menus under the identifiers 1 to 6.
//
// An input that starts as a SQLite file does is written as host.mdb and
// built from as the engine builds (BuildHostMenusFromFile). Any other input
// is read as rows of its own (a byte of flags, a menu, a position, a child,
// two bytes of command, a byte of length, the name), applied one at a time,
// each checked against what its row asks:
// - a row that places nothing (removed, no such menu, a command outside 16
//   bits) leaves every menu as it was; one that names a living menu and is
//   none of those places an item unless the menu is full;
// - an insert lands at the row's position, or at the end for a negative or
//   a past-the-end one, and the menu grows by one; a replacement keeps the
//   count and takes the place of the first item of the row's name;
// - the item placed has the row's text (one more dot for a name ending in
//   one; a popup placed by name without its trailing dots), identifier and
//   kind, and a popup entered in the map is the item's own menu;
// - no menu ever holds more than kMostMenuItems items.
// Either way the build from a file never reports a failure without a detail,
// and a second build of the same file into a fresh bar gives the same menus.
#include "fuzz_check.h"
#include "host/host_menu_build.h"

#include "platform/ui/menu.h"
#include "platform/ui/menu_map.h"

#include <cstring>
#include <fstream>
#include <string>
#include <string_view>

namespace {

struct Bar {
    plat::Menu bar;
    plat::MenuMap map;
    Bar() {
        for (int id = 1; id <= 6; ++id) map.set(static_cast<std::uint16_t>(id), bar.appendPopup("&Menu"));
        bar.subMenu(2)->appendCommand(1120, "&Void");
        bar.subMenu(3)->appendCommand(1130, "&Loans");
    }
};

std::string shown(const plat::Menu& menu, int depth = 0) {
    std::string out;
    for (int i = 0; i < menu.itemCount(); ++i) {
        const plat::MenuItem& item = *menu.itemAt(i);
        out += std::to_string(item.id) + ":" + std::to_string(item.flags) + ":" + item.text;
        if (item.popup && depth < 64) out += "{" + shown(*item.popup, depth + 1) + "}";
        out += ";";
    }
    return out;
}

void checkSizes(const plat::Menu& menu, int depth = 0) {
    CHECK(menu.itemCount() <= marten::kMostMenuItems, std::to_string(menu.itemCount()));
    if (depth > 64) return;
    for (int i = 0; i < menu.itemCount(); ++i)
        if (const plat::Menu* popup = menu.subMenu(i)) checkSizes(*popup, depth + 1);
}

void buildFromFile(const std::string& bytes) {
    static const std::string path = fuzzcheck::scratchDirectory() + "/host.mdb";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    Bar first;
    const marten::HostMenuBuild build = marten::BuildHostMenusFromFile(path, first.map);
    CHECK(build.ok() || !build.detail.empty());
    CHECK(build.rowsPlaced <= build.rowsRead);
    checkSizes(first.bar);
    Bar second;
    const marten::HostMenuBuild again = marten::BuildHostMenusFromFile(path, second.map);
    CHECK(again.failure == build.failure && again.rowsRead == build.rowsRead && again.rowsPlaced == build.rowsPlaced,
          build.detail + " / " + again.detail);
    CHECK(shown(first.bar) == shown(second.bar));
}

// The text a row's item shows.
std::string expectedText(const marten::SubMenuRow& row) {
    std::string name = row.strMenuName;
    if (!name.empty() && name.back() == '.') name += '.';
    if (row.bIsSeparator && !row.bIsPopup) return "";
    if (row.bIsPopup && row.nMenuPos < 0)
        while (!name.empty() && name.back() == '.') name.pop_back();
    return name;
}

void applyRows(std::string_view in) {
    Bar bar;
    marten::HostMenuBuilder builder(bar.map);
    int rows = 0;
    while (in.size() >= 7 && rows++ < 600) {
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(in[i]); };
        marten::SubMenuRow row;
        const unsigned flags = byte(0);
        row.bIsPopup = flags & 1;
        row.bIsSeparator = flags & 2;
        row.bRemoved = (flags & 0x1c) == 0x1c;
        row.nMenuID = (flags & 0x20) ? byte(1) * 300 - 200 : byte(1) % 12 - 1;   // mostly small, some wide
        row.nMenuPos = static_cast<std::int8_t>(byte(2));
        row.nChildID = (flags & 0x40) ? byte(3) * 1000 : byte(3) % 12;
        row.nCommandID = static_cast<std::int16_t>(byte(4) | byte(5) << 8) * ((flags & 0x80) ? 4 : 1);
        const std::size_t length = std::min<std::size_t>(byte(6) % 24, in.size() - 7);
        row.strMenuName.assign(in.substr(7, length));
        in.remove_prefix(7 + length);

        const std::uint16_t key = static_cast<std::uint16_t>(row.nMenuID);
        plat::Menu* parent = row.nMenuID > 0 && row.nMenuID <= 0xFFFF ? bar.map.find(key) : nullptr;
        const std::string before = shown(bar.bar);
        const int count = parent ? parent->itemCount() : 0;
        const marten::MenuRowResult result = builder.Apply(row);
        using Outcome = marten::MenuRowOutcome;
        if (result.outcome != Outcome::Inserted && result.outcome != Outcome::Replaced) {
            CHECK(shown(bar.bar) == before, "a row that placed nothing changed the menus");
            const std::int64_t id = std::int64_t{row.nCommandID} + 1024;
            const bool badCommand = !row.bIsPopup && !row.bIsSeparator && (id <= 0 || id > 0xFFFF);
            if (!row.bRemoved && parent && !badCommand)
                CHECK(result.outcome == Outcome::MenuFull && count >= marten::kMostMenuItems, "a row was dropped");
            continue;
        }
        CHECK(parent != nullptr && !row.bRemoved, "a row placed into no menu");
        const plat::MenuItem* item = parent->itemAt(result.position);
        CHECK(item != nullptr, "the position is outside the menu");
        if (result.outcome == Outcome::Inserted) {
            CHECK(parent->itemCount() == count + 1);
            const int wanted = row.nMenuPos >= 0 && row.nMenuPos < count ? row.nMenuPos : count;
            CHECK(result.position == wanted, std::to_string(result.position) + " for " + std::to_string(row.nMenuPos));
        } else {
            CHECK(row.nMenuPos < 0 && parent->itemCount() == count);
        }
        CHECK(item->text == expectedText(row), item->text);
        CHECK(static_cast<bool>(item->popup) == row.bIsPopup);
        if (!row.bIsPopup && !row.bIsSeparator) CHECK(item->id == row.nCommandID + 1024);
        if (row.bIsPopup && row.nChildID > 0 && row.nChildID <= 0xFFFF) {
            CHECK(result.popupEntered);
            CHECK(bar.map.find(static_cast<std::uint16_t>(row.nChildID)) == item->popup.get(), "the popup is not in the map");
        }
        checkSizes(*parent);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    static constexpr std::string_view kSqliteHead("SQLite format 3\0", 16);
    if (in.substr(0, kSqliteHead.size()) == kSqliteHead) buildFromFile(std::string(in));
    else applyRows(in);
    return 0;
}
