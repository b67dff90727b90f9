// Dispatch objects: reference-counted automation objects invoked by DISPID.
//
// A class lists its members in DISPID order (the position in the list is the
// DISPID, counting from 1; a position may be left unused) with their
// parameter and result types; see
// dispatch_table.h for how a class declares that list. Callers look a name up
// once and then invoke by number, as a method, a property get or a put.
//
// Rules: arguments are given in their natural order (first parameter first).
// A wrong argument count or an argument that cannot be converted gives an
// error status; an exception inside a member becomes Status::Exception with
// the member's message in ErrorInfo. Nothing here throws to the caller.
#pragma once

#include "platform/automation/dispatch_ptr.h"
#include "platform/base/status.h"
#include "platform/automation/variant.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

using DispId = std::int32_t;

enum class InvokeKind { Method, PropertyGet, PropertyPut };
enum class MemberKind { Method, Property };

struct MemberInfo {
    DispId dispid = 0;
    std::string_view name;
    MemberKind kind = MemberKind::Method;
    std::vector<VarType> params;   // a property's put takes one value of its result type
    VarType result = VarType::Void;
    std::vector<std::string_view> paramNames;   // one per parameter, or none when the table gives none
};

struct ErrorInfo {
    std::string source;        // the class that raised it
    std::string description;   // for people
};

class Dispatch {
public:
    Dispatch() = default;
    Dispatch(const Dispatch&) = delete;
    Dispatch& operator=(const Dispatch&) = delete;

    std::uint32_t addRef() { return ++refs_; }
    // Deletes the object on the last release; returns the count left.
    std::uint32_t release();

    virtual std::string_view className() const = 0;
    // The members in DISPID order; an unused DISPID is not listed.
    virtual std::span<const MemberInfo> members() const = 0;
    virtual Status invoke(DispId dispid, InvokeKind kind, std::span<Variant> args, Variant* result,
                          ErrorInfo* error) = 0;

    // Name to DISPID, ignoring case.
    std::optional<DispId> dispIdOf(std::string_view name) const;
    const MemberInfo* member(DispId dispid) const;

protected:
    virtual ~Dispatch();

private:
    std::atomic<std::uint32_t> refs_{0};
};

// Calls by name: a convenience for tools and tests (one lookup per call).
Status invokeByName(Dispatch& object, std::string_view name, InvokeKind kind, std::span<Variant> args,
                    Variant* result, ErrorInfo* error = nullptr);

}  // namespace plat
