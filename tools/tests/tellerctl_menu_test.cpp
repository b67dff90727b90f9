// The main menu tellerctl hands over as the teller application's.
#include "teller_callbacks.h"

#include "platform/ui/menu.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace tellerctl {
namespace {

TEST(TellerMenu, TheMenuHandleCallbackGivesTheMainMenuWithTheHostItemsInTheSixthMenu) {
    // Callbacks report to this file while the test runs, so their output can be read back below.
    std::FILE* out = std::tmpfile();
    SetCallbackOutput(out);
    // CallbackRoutine hands out an untyped address. The cast has to match the routine's real
    // signature, here no arguments and a pointer returned.
    auto callback = reinterpret_cast<void* (*)()>(CallbackRoutine(3));
    plat::Menu* menu = plat::Menu::fromHandle(callback());
    // Reset before the first ASSERT, which would leave the test early with the output still
    // pointing at this file.
    SetCallbackOutput(nullptr);

    ASSERT_NE(menu, nullptr) << "the address is a living menu";
    EXPECT_EQ(menu, &MainMenu());
    // Positions count from 0, so 5 is the sixth menu.
    plat::Menu* host = menu->subMenu(5);
    ASSERT_NE(host, nullptr);
    ASSERT_NE(host->findItem(1441), nullptr);
    EXPECT_EQ(host->findItem(1441)->text, "Activate &On-Line");
    ASSERT_NE(host->findItem(1458), nullptr);
    EXPECT_EQ(host->findItem(1458)->text, "&Logging");
    EXPECT_FALSE(host->findItem(1458)->checked);
    for (int position : {0, 1, 2, 3, 4}) EXPECT_EQ(menu->subMenu(position)->findItem(1441), nullptr);

    // The stream was last written to, and has to be repositioned before it can be read.
    std::rewind(out);
    char line[256] = {};
    ASSERT_NE(std::fgets(line, sizeof line, out), nullptr);
    EXPECT_STREQ(line, "{\"callback\":\"menu-handle\"}\n");
    std::fclose(out);
}

}  // namespace
}  // namespace tellerctl
