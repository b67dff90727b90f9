/*
 * Turns a menu bar into one JSON object by walking it recursively. MenuBarJson writes the bar's
 * own entries, ItemsJson writes the array for one popup, and ItemJson writes one element of it,
 * going back into ItemsJson when the item opens a popup itself. The depth handed down grows by one
 * per popup and bounds the recursion.
 */
#include "menu_json.h"

#include "json_writer.h"

#include "platform/ui/menu.h"

namespace tellerctl {

namespace {

// How deep popups are shown: a menu is a tree the server builds from a
// site's table, and the line must end.
constexpr int kDeepestPopup = 32;

std::string ItemsJson(const plat::Menu& menu, int depth);

std::string ItemJson(const plat::MenuItem& item, int depth) {
    if (item.flags & plat::menuflag::Separator) return JsonObject().raw("separator", "true").str();
    if (item.popup) return JsonObject().raw("text", JsonBytes(item.text)).raw("items", ItemsJson(*item.popup, depth + 1)).str();
    return JsonObject()
        .number("id", item.id)
        .raw("text", JsonBytes(item.text))
        .raw("checked", item.checked ? "true" : "false")
        .str();
}

std::string ItemsJson(const plat::Menu& menu, int depth) {
    std::string out = "[";
    // The bar's popups start at depth 1, so depth 32 is still listed; a popup at 33 prints as [],
    // which keeps the JSON well formed.
    if (depth <= kDeepestPopup)
        for (int position = 0; position < menu.itemCount(); ++position)
            out += (position ? "," : "") + ItemJson(*menu.itemAt(position), depth);
    return out + "]";
}

}  // namespace

std::string MenuBarJson(const plat::Menu& bar) {
    std::string menus = "[";
    for (int position = 0; position < bar.itemCount(); ++position) {
        const plat::MenuItem& item = *bar.itemAt(position);
        JsonObject menu;
        menu.raw("text", JsonBytes(item.text)).number("id", position + 1);
        menu.raw("items", item.popup ? ItemsJson(*item.popup, 1) : "[]");
        menus += (position ? "," : "") + menu.str();
    }
    return JsonObject().raw("menus", menus + "]").str();
}

}  // namespace tellerctl
