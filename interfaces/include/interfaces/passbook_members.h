// The contract between Marten and the passbook printer component
// "SiskinSvr.PassbookTarget": the members Marten calls, with their DISPIDs,
// names, parameter names and types, and result types.
//
// Marten's passbook driver calls only these two members, by DISPID, and keeps
// no result. The component may serve other members; the DISPIDs in between
// are not Marten's business. A component built in this tree checks its
// dispatch table against this table when it compiles.
#pragma once

#include "platform/automation/dispatch.h"
#include "platform/automation/variant.h"

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace passbook {

inline constexpr const char* kProgId = "SiskinSvr.PassbookTarget";

struct Member {
    plat::DispId dispId;
    std::string_view name;
    std::span<const plat::VarType> params;
    std::span<const std::string_view> paramNames;
    plat::VarType result;
};

inline constexpr plat::DispId kPrintLine = 3;
inline constexpr plat::DispId kFinishPrint = 8;

namespace params {
using T = plat::VarType;
using Names = std::string_view;

// One passbook line of a 'P' reply: its line code (positions 1-4 as a
// number), entry date, the passbook balance before the line, the amount
// (never signed: the flag says), the entry kind as a character code ('D'
// deposit, 'W' withdrawal, 'I' interest, other letters as the host sent
// them) and whether the host marked the amount negative.
inline constexpr std::array<Names, 6> kPrintLineNames{"line code", "entry date", "balance", "amount",
                                                      "entry kind", "negative"};
inline constexpr std::array<T, 6> kPrintLineTypes{T::Short, T::Date, T::Currency, T::Currency, T::Short, T::Bool};
}  // namespace params

inline constexpr std::array<Member, 2> kMembers{{
    {kPrintLine, "PrintLine", params::kPrintLineTypes, params::kPrintLineNames, plat::VarType::Void},
    {kFinishPrint, "FinishPrint", {}, {}, plat::VarType::Void},
}};

// The member with the DISPID; in a constant expression, only the table's
// DISPIDs compile.
constexpr const Member& member(plat::DispId id) {
    for (const Member& m : kMembers)
        if (m.dispId == id) return m;
    throw "no passbook member has this DISPID";
}

namespace detail {
constexpr bool wellFormed() {
    for (std::size_t i = 0; i < kMembers.size(); ++i) {
        const Member& m = kMembers[i];
        if (m.dispId < 1 || (i > 0 && m.dispId <= kMembers[i - 1].dispId)) return false;
        if (m.params.size() != m.paramNames.size()) return false;
    }
    return true;
}
static_assert(wellFormed(), "members in rising DISPID order, each naming every parameter");
}  // namespace detail

}  // namespace passbook
