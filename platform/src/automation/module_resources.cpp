#include "platform/automation/module_resources.h"

#include <algorithm>

namespace plat {

namespace {

struct Registered {
    std::uint64_t token;
    std::string module;
    ModuleResource resource;
};

// A function-local static, so that a module registering from its own static
// initialisation finds the table built whatever the load order.
std::vector<Registered>& table() {
    static std::vector<Registered> entries;
    return entries;
}

std::uint64_t nextToken = 1;

}  // namespace

ModuleResources::ModuleResources(std::string module, std::vector<ModuleResource> resources) : token_(nextToken++) {
    for (const ModuleResource& r : resources) table().push_back({token_, module, r});
}

ModuleResources::~ModuleResources() {
    std::erase_if(table(), [this](const Registered& r) { return r.token == token_; });
}

std::optional<std::span<const std::uint8_t>> findModuleResource(std::string_view module, int id) {
    const auto& entries = table();
    const auto found = std::find_if(entries.rbegin(), entries.rend(), [&](const Registered& r) {
        return r.resource.id == id && r.module == module;
    });
    if (found == entries.rend()) return std::nullopt;
    return found->resource.bytes;
}

}  // namespace plat
