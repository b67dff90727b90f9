// A module's resources found by number while its registration lasts.
#include "platform/automation/module_resources.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

namespace plat {
namespace {

// The tests compare addresses, so a look-up has to return these very bytes and not a copy.
const std::array<std::uint8_t, 3> kFirst{1, 2, 3};
const std::array<std::uint8_t, 2> kSecond{4, 5};

// Turns a missing resource into null, so that found and missing cases can share one table.
const std::uint8_t* found(std::string_view module, int id) {
    const auto bytes = findModuleResource(module, id);
    return bytes ? bytes->data() : nullptr;
}

TEST(ModuleResources, FoundByModuleAndNumber) {
    ModuleResources resources("Tern", {{144, kFirst}, {149, kSecond}});
    struct Case {
        const char* module;
        int id;
        const std::uint8_t* expected;
    };
    // The module name is matched by exact case: "tern" does not find "Tern".
    const Case cases[] = {
        {"Tern", 144, kFirst.data()}, {"Tern", 149, kSecond.data()}, {"Tern", 150, nullptr},
        {"Gull", 144, nullptr},       {"tern", 144, nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(found(c.module, c.id), c.expected) << c.module << " " << c.id;
    EXPECT_EQ(findModuleResource("Tern", 144)->size(), 3u);
}

TEST(ModuleResources, GoneWithTheirRegistration) {
    {
        ModuleResources resources("Tern", {{144, kFirst}});
        EXPECT_EQ(found("Tern", 144), kFirst.data());
    }
    EXPECT_EQ(found("Tern", 144), nullptr);
}

// Both registrations use the same module and number. The newer one hides the older without
// replacing it, so 144 leads to kSecond inside the block and to kFirst again after it.
TEST(ModuleResources, ALaterRegistrationIsFoundUntilItGoes) {
    ModuleResources first("Tern", {{144, kFirst}});
    {
        ModuleResources second("Tern", {{144, kSecond}});
        EXPECT_EQ(found("Tern", 144), kSecond.data());
    }
    EXPECT_EQ(found("Tern", 144), kFirst.data());
}

}  // namespace
}  // namespace plat
