// Class identifiers: the 128-bit names under which automation classes are
// registered, in their usual text form "{8C0E5E2A-1F3B-4D6C-9A7E-2B4F6D8A0C1E}".
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

struct ClassId {
    std::array<std::uint8_t, 16> bytes{};

    // Braces optional, hex digits of either case; nullopt for anything else.
    static std::optional<ClassId> parse(std::string_view text);
    std::string toString() const;   // upper case, with braces

    bool operator==(const ClassId&) const = default;
};

}  // namespace plat
