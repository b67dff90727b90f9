#include "passbook_target.h"

#include "passbook_page.h"

#include "interfaces/passbook_members.h"

#include <array>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace siskin {

namespace {

void Check(const plat::Result<void>& done) {
    if (!done) throw std::runtime_error(done.error().message);
}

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

template <auto Fn>
constexpr bool KeepsTo(const passbook::Member& m) {
    using D = Declared<decltype(Fn)>;
    if (D::result != m.result || D::params.size() != m.params.size()) return false;
    for (std::size_t i = 0; i < D::params.size(); ++i)
        if (D::params[i] != m.params[i]) return false;
    return true;
}

// The member at DISPID `Id`, under the contract's name; it does not compile
// unless the function takes and answers what the contract says.
template <plat::DispId Id, auto Fn>
struct Entry {
    static_assert(KeepsTo<Fn>(passbook::member(Id)), "the member's parameters or result differ from the passbook contract");
    static constexpr plat::DispId id = Id;
    static plat::MemberBinding<CPassbookTarget> Binding() {
        const passbook::Member& m = passbook::member(Id);
        plat::MemberBinding<CPassbookTarget> b = plat::method<Fn>(m.name);
        b.info.paramNames.assign(m.paramNames.begin(), m.paramNames.end());
        return b;
    }
};

template <plat::DispId... Ids>
constexpr bool InDispIdOrder() {
    std::array<plat::DispId, sizeof...(Ids)> ids{Ids...};
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (ids[i] != passbook::kMembers[i].dispId) return false;
    return true;
}

// What sits at DISPID `Position`: the entry for it, or nothing.
template <plat::DispId Position, class... Entries>
plat::MemberBinding<CPassbookTarget> BindingAt() {
    plat::MemberBinding<CPassbookTarget> b = plat::unused<CPassbookTarget>();
    ((Entries::id == Position ? (void)(b = Entries::Binding()) : void()), ...);
    return b;
}

template <class... Entries, std::size_t... Index>
plat::DispatchTable<CPassbookTarget> LaidOut(std::index_sequence<Index...>) {
    return plat::DispatchTable<CPassbookTarget>("CPassbookTarget",
                                                {BindingAt<static_cast<plat::DispId>(Index + 1), Entries...>()...});
}

// Each member of the contract at its DISPID; the DISPIDs between them are
// left unused, so they answer that there is no such member.
template <class... Entries>
plat::DispatchTable<CPassbookTarget> TableOf(Entries...) {
    static_assert(sizeof...(Entries) == passbook::kMembers.size(), "every member of the passbook contract, no more");
    static_assert(InDispIdOrder<Entries::id...>(), "the contract's members in its order");
    constexpr auto last = static_cast<std::size_t>(passbook::kMembers.back().dispId);
    return LaidOut<Entries...>(std::make_index_sequence<last>{});
}

}  // namespace

CPassbookTarget::CPassbookTarget(CModuleLock lock) : m_lock(std::move(lock)), m_files(LocatePrintFiles()) {}

void CPassbookTarget::PrintLine(std::int16_t lineCode, plat::Date entryDate, plat::Currency balance,
                                plat::Currency amount, std::int16_t entryKind, plat::Bool negative) {
    const PassbookLine line{lineCode, entryDate, balance, amount, entryKind, negative.value != 0};
    Check(AppendToFile(m_files.strLog, PrintLineJson(line) + "\n"));
    m_lines.push_back(line);
}

void CPassbookTarget::FinishPrint() {
    Check(AppendToFile(m_files.strLog, FinishPrintJson() + "\n"));
    // Numbered on from the file's last page, so pages of earlier runs count.
    plat::Result<std::string> earlier = ReadExisting(m_files.strPages);
    if (!earlier) throw std::runtime_error(earlier.error().message);
    Check(AppendToFile(m_files.strPages, RenderPage(NextPageNumber(earlier.value()), m_lines)));
    m_lines.clear();
}

const plat::DispatchTable<CPassbookTarget>& CPassbookTarget::dispatchTable() {
    using T = CPassbookTarget;
    static const plat::DispatchTable<CPassbookTarget> table =
        TableOf(Entry<passbook::kPrintLine, &T::PrintLine>{}, Entry<passbook::kFinishPrint, &T::FinishPrint>{});
    return table;
}

}  // namespace siskin
