// The contract between Marten and Plover: the members of "Plover.CommTarget"
// with their DISPIDs, names, parameter names and types, and result types.
//
// Marten calls the comm transport only through automation, by these DISPIDs;
// Plover's dispatch table is checked against this table when Plover compiles.
// A member is only ever appended: the DISPID is the position, counted from 1.
// Read's "buffer" is declared a long by reference, but what crosses is the
// raw address of the caller's reply buffer of length + 1 bytes, so both sides
// must share one process.
#pragma once

#include "platform/automation/dispatch.h"
#include "platform/automation/variant.h"

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace comm {

struct Member {
    plat::DispId dispId;
    std::string_view name;
    std::span<const plat::VarType> params;
    std::span<const std::string_view> paramNames;
    plat::VarType result;
};

inline constexpr plat::DispId kOpen = 1;
inline constexpr plat::DispId kSend = 2;
inline constexpr plat::DispId kStatus = 3;
inline constexpr plat::DispId kClose = 4;
inline constexpr plat::DispId kGetVersion = 5;
inline constexpr plat::DispId kGetType = 6;
inline constexpr plat::DispId kRead = 7;
inline constexpr plat::DispId kEnableLogging = 8;
inline constexpr plat::DispId kAddSimEvent = 9;
inline constexpr plat::DispId kSetLegend = 10;
inline constexpr plat::DispId kPressKeys = 11;
inline constexpr plat::DispId kSetDescription = 12;
inline constexpr plat::DispId kReset = 13;
inline constexpr plat::DispId kGetReplyLength = 14;
inline constexpr plat::DispId kSetReentry = 15;

// The parameters of each member, by name and by type.
namespace params {
using T = plat::VarType;
using Names = std::string_view;

inline constexpr std::array<Names, 4> kOpenNames{"user ID", "password", "notify", "ignored"};
inline constexpr std::array<T, 4> kOpenTypes{T::String, T::String, T::ShortRef, T::String};
inline constexpr std::array<Names, 5> kSendNames{"message", "length", "arg3", "arg4", "notify"};
inline constexpr std::array<T, 5> kSendTypes{T::String, T::Short, T::Short, T::Short, T::ShortRef};
inline constexpr std::array<Names, 1> kStatusNames{"notify"};
inline constexpr std::array<T, 1> kStatusTypes{T::ShortRef};
inline constexpr std::array<Names, 7> kReadNames{"buffer", "length", "arg3", "arg4", "notify", "markers", "flag"};
inline constexpr std::array<T, 7> kReadTypes{T::LongRef, T::Short, T::Short, T::Short,
                                            T::ShortRef, T::StringRef, T::Bool};
inline constexpr std::array<Names, 1> kEnableLoggingNames{"mode"};
inline constexpr std::array<T, 1> kEnableLoggingTypes{T::Short};
inline constexpr std::array<Names, 2> kAddSimEventNames{"trigger", "text"};
inline constexpr std::array<T, 2> kAddSimEventTypes{T::Short, T::String};
inline constexpr std::array<Names, 2> kSetLegendNames{"send side", "text"};
inline constexpr std::array<T, 2> kSetLegendTypes{T::Bool, T::String};
inline constexpr std::array<Names, 3> kPressKeysNames{"keys", "count", "notify"};
inline constexpr std::array<T, 3> kPressKeysTypes{T::String, T::Short, T::ShortRef};
inline constexpr std::array<Names, 1> kSetDescriptionNames{"text"};
inline constexpr std::array<T, 1> kSetDescriptionTypes{T::String};
inline constexpr std::array<Names, 1> kSetReentryNames{"on"};
inline constexpr std::array<T, 1> kSetReentryTypes{T::Bool};
}  // namespace params

inline constexpr std::array<Member, 15> kMembers{{
    {kOpen, "Open", params::kOpenTypes, params::kOpenNames, plat::VarType::Long},
    {kSend, "Send", params::kSendTypes, params::kSendNames, plat::VarType::Long},
    {kStatus, "Status", params::kStatusTypes, params::kStatusNames, plat::VarType::Long},
    {kClose, "Close", {}, {}, plat::VarType::Void},
    {kGetVersion, "GetVersion", {}, {}, plat::VarType::String},
    {kGetType, "GetType", {}, {}, plat::VarType::String},
    {kRead, "Read", params::kReadTypes, params::kReadNames, plat::VarType::Long},
    {kEnableLogging, "EnableLogging", params::kEnableLoggingTypes, params::kEnableLoggingNames, plat::VarType::Void},
    {kAddSimEvent, "AddSimEvent", params::kAddSimEventTypes, params::kAddSimEventNames, plat::VarType::Void},
    {kSetLegend, "SetLegend", params::kSetLegendTypes, params::kSetLegendNames, plat::VarType::Void},
    {kPressKeys, "PressKeys", params::kPressKeysTypes, params::kPressKeysNames, plat::VarType::Bool},
    {kSetDescription, "SetDescription", params::kSetDescriptionTypes, params::kSetDescriptionNames,
     plat::VarType::Void},
    {kReset, "Reset", {}, {}, plat::VarType::Void},
    {kGetReplyLength, "GetReplyLength", {}, {}, plat::VarType::Long},
    {kSetReentry, "SetReentry", params::kSetReentryTypes, params::kSetReentryNames, plat::VarType::Void},
}};

// The member with the DISPID; the table holds every one from 1 up.
constexpr const Member& member(plat::DispId id) { return kMembers[static_cast<std::size_t>(id - 1)]; }

namespace detail {
constexpr bool wellFormed() {
    for (std::size_t i = 0; i < kMembers.size(); ++i) {
        const Member& m = kMembers[i];
        if (m.dispId != static_cast<plat::DispId>(i + 1)) return false;
        if (m.params.size() != m.paramNames.size()) return false;
    }
    return true;
}
static_assert(wellFormed(), "each member sits at its DISPID and names every parameter");
}  // namespace detail

}  // namespace comm
