// A module's dispatch table built from its contract (comm_members.h,
// passbook_members.h, marten_members.h): each member at the contract's
// DISPID, under the contract's name and parameter names. It does not compile unless every
// member function takes and answers what the contract says, every member of
// the contract is there, in its order; DISPIDs the contract leaves out answer
// member-not-found.
#pragma once

#include "platform/automation/dispatch_table.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <type_traits>
#include <utility>

namespace contract {

// What a member function declares, in automation types, as the dispatch
// table reads it off.
template <class F>
struct Declared;
template <class C, class R, class... A>
struct Declared<R (C::*)(A...)> {
    static constexpr std::array<plat::VarType, sizeof...(A)> params{
        plat::dispatch_detail::Arg<std::decay_t<A>>::type...};
    static constexpr plat::VarType result = plat::dispatch_detail::ResultType<R>::type;
};

template <auto Fn, class Member>
constexpr bool KeepsTo(const Member& m) {
    using D = Declared<decltype(Fn)>;
    if (D::result != m.result || D::params.size() != m.params.size()) return false;
    for (std::size_t i = 0; i < D::params.size(); ++i)
        if (D::params[i] != m.params[i]) return false;
    return true;
}

template <const auto& Members, plat::DispId Id>
constexpr const auto& MemberOf() {
    for (const auto& m : Members)
        if (m.dispId == Id) return m;
    throw "the DISPID is not in the contract";
}

// A contract whose members say nothing of their kind lists methods only.
template <class Member>
constexpr plat::MemberKind KindOf(const Member& m) {
    if constexpr (requires { m.kind; })
        return m.kind;
    else
        return plat::MemberKind::Method;
}

// A property reads with Get, which takes nothing and answers the contract's
// type, and writes with Put, which takes one value of that type.
template <auto Get, auto Put, class Member>
constexpr bool PropertyKeepsTo(const Member& m) {
    using G = Declared<decltype(Get)>;
    using P = Declared<decltype(Put)>;
    return m.params.size() == 0 && G::params.size() == 0 && G::result == m.result && P::params.size() == 1 &&
           P::params[0] == m.result && P::result == plat::VarType::Void;
}

// The member function Fn of T at DISPID Id of the contract Members.
template <class T, const auto& Members, plat::DispId Id, auto Fn>
struct Entry {
    static_assert(KindOf(MemberOf<Members, Id>()) == plat::MemberKind::Method,
                  "the contract makes this member a property");
    static_assert(KeepsTo<Fn>(MemberOf<Members, Id>()),
                  "the member's parameters or result differ from the contract");
    static constexpr plat::DispId id = Id;
    static plat::MemberBinding<T> Binding() {
        const auto& m = MemberOf<Members, Id>();
        plat::MemberBinding<T> b = plat::method<Fn>(m.name);
        b.info.paramNames.assign(m.paramNames.begin(), m.paramNames.end());
        return b;
    }
};

// The property of T at DISPID Id of the contract Members, read by Get and
// written by Put.
template <class T, const auto& Members, plat::DispId Id, auto Get, auto Put>
struct PropertyEntry {
    static_assert(KindOf(MemberOf<Members, Id>()) == plat::MemberKind::Property,
                  "the contract makes this member a method");
    static_assert(PropertyKeepsTo<Get, Put>(MemberOf<Members, Id>()),
                  "the property's type differs from the contract");
    static constexpr plat::DispId id = Id;
    static plat::MemberBinding<T> Binding() { return plat::property<Get, Put>(MemberOf<Members, Id>().name); }
};

template <const auto& Members, plat::DispId... Ids>
constexpr bool InContractOrder() {
    const std::array<plat::DispId, sizeof...(Ids)> ids{Ids...};
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (ids[i] != Members[i].dispId) return false;
    return true;
}

// What sits at DISPID Position: its entry, or nothing.
template <class T, plat::DispId Position, class... Entries>
plat::MemberBinding<T> BindingAt() {
    plat::MemberBinding<T> b = plat::unused<T>();
    ((Entries::id == Position ? (void)(b = Entries::Binding()) : void()), ...);
    return b;
}

template <class T, class... Entries, std::size_t... Index>
plat::DispatchTable<T> LaidOut(std::string_view className, std::index_sequence<Index...>) {
    return plat::DispatchTable<T>(className, {BindingAt<T, static_cast<plat::DispId>(Index + 1), Entries...>()...});
}

template <class T, const auto& Members, class... Entries>
plat::DispatchTable<T> TableOf(std::string_view className, Entries...) {
    static_assert(sizeof...(Entries) == Members.size(), "every member of the contract, no more");
    static_assert(InContractOrder<Members, Entries::id...>(), "the contract's members in its order");
    constexpr auto last = static_cast<std::size_t>(Members[Members.size() - 1].dispId);
    return LaidOut<T, Entries...>(className, std::make_index_sequence<last>{});
}

}  // namespace contract
