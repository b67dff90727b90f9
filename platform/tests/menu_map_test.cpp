// The teller application's menu map and menu object: what the host module
// finds through them.
#include "platform/ui/menu.h"
#include "platform/ui/menu_map.h"
#include "platform/ui/menu_object.h"

#include <gtest/gtest.h>

#include <optional>

namespace plat {
namespace {

TEST(MenuMap, FindsTheMenuEnteredLastUnderAnIdentifierWhileItLives) {
    MenuMap map;
    Menu bar;
    Menu& first = bar.appendPopup("&First");
    Menu& second = bar.appendPopup("&Second");
    EXPECT_EQ(map.find(3), nullptr);
    map.set(3, first);
    EXPECT_EQ(map.find(3), &first);
    map.set(3, second);
    EXPECT_EQ(map.find(3), &second);
    EXPECT_EQ(map.size(), 1u);

    // A popup replaced in place takes its menu with it: the map no longer
    // leads to it.
    map.set(4, first);
    ASSERT_TRUE(bar.replaceItem(0, MenuItem{0, "&Other", menuflag::Popup, false, nullptr}));
    EXPECT_EQ(map.find(4), nullptr);
    EXPECT_TRUE(map.erase(3));
    EXPECT_EQ(map.find(3), nullptr);
}

TEST(MenuMap, AnAddressIsAMapOnlyWhileTheMapLives) {
    // Held in place, so that its address outlives it.
    std::optional<MenuMap> map;
    map.emplace();
    void* address = map->address();
    EXPECT_EQ(MenuMap::fromAddress(address), &*map);
    Menu notAMap;
    EXPECT_EQ(MenuMap::fromAddress(notAMap.handle()), nullptr);
    EXPECT_EQ(MenuMap::fromAddress(nullptr), nullptr);
    map.reset();
    EXPECT_EQ(MenuMap::fromAddress(address), nullptr);
}

TEST(MenuObject, LeadsToTheMenuWhoseHandleFollowsTheTablePointer) {
    Menu bar;
    std::optional<Menu> gone;
    gone.emplace();
    void* goneHandle = gone->handle();
    gone.reset();
    int table = 0;
    const struct {
        const char* name;
        MenuObject object;
        Menu* expected;
    } cases[] = {
        {"a living menu", {&table, bar.handle()}, &bar},
        {"no handle", {&table, nullptr}, nullptr},
        {"a destroyed menu", {&table, goneHandle}, nullptr},
        {"the table where the handle belongs", {bar.handle(), &table}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(menuOfObject(&c.object), c.expected);
    }
    EXPECT_EQ(menuOfObject(nullptr), nullptr);
}

}  // namespace
}  // namespace plat
