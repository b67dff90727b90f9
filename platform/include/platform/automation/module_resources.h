// The resources of a module found by number: the bitmaps a module carries
// inside itself, as a resource compiler would have bound them to it.
//
// A module fills the table with its embedded bytes while it loads (a
// ModuleResources object its application object holds) and takes them out
// again when it unloads, so that the table never points into a library that
// is gone. A lookup names the module ("Marten") and the number.
//
// Rules: the bytes registered must outlive the registration; when two
// registrations give the same module and number (a module loaded twice into
// one process), the later one is found until it goes. Single user-interface
// thread.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct ModuleResource {
    int id = 0;
    std::span<const std::uint8_t> bytes;
};

class ModuleResources {
public:
    ModuleResources(std::string module, std::vector<ModuleResource> resources);
    ~ModuleResources();
    ModuleResources(const ModuleResources&) = delete;
    ModuleResources& operator=(const ModuleResources&) = delete;

private:
    std::uint64_t token_;
};

// The bytes of the module's resource of that number, or nothing.
std::optional<std::span<const std::uint8_t>> findModuleResource(std::string_view module, int id);

}  // namespace plat
