/*
 * Keeps automation objects alive by counting references, and finds their members by name or DISPID
 * so that a call can be made by name at run time. An object deletes itself when its last reference
 * goes.
 */
#include "platform/automation/dispatch.h"

#include "platform/automation/dispatch_table.h"
#include "base/text_compare.h"
#include "automation/running_objects_internal.h"

#include <algorithm>
#include <cctype>

namespace plat {

DispatchPtr::DispatchPtr(Dispatch* object) : object_(object) {
    if (object_) object_->addRef();
}

// Takes over a reference the caller already holds, so nothing is added here; the destructor gives
// it back.
DispatchPtr DispatchPtr::adopt(Dispatch* object) {
    DispatchPtr p;
    p.object_ = object;
    return p;
}

DispatchPtr::DispatchPtr(const DispatchPtr& other) : object_(other.object_) {
    if (object_) object_->addRef();
}

DispatchPtr::~DispatchPtr() {
    if (object_) object_->release();
}

// A weak registration left behind would point at a destroyed object.
Dispatch::~Dispatch() {
    detail::forgetWeakRegistrations(this);
}

// The count is returned from a local copy, because refs_ is gone once the object has deleted
// itself.
std::uint32_t Dispatch::release() {
    std::uint32_t left = --refs_;
    if (left == 0) delete this;
    return left;
}

std::optional<DispId> Dispatch::dispIdOf(std::string_view name) const {
    for (const MemberInfo& m : members())
        if (detail::equalsNoCase(m.name, name)) return m.dispid;
    return std::nullopt;
}

const MemberInfo* Dispatch::member(DispId dispid) const {
    auto all = members();
    if (dispid < 1) return nullptr;
    // Members are listed in DISPID order. Without unused DISPIDs a member
    // sits at its DISPID's position; after a gap it sits earlier, never later.
    for (std::size_t i = std::min(static_cast<std::size_t>(dispid), all.size()); i-- > 0;) {
        // With DISPIDs 1, 2, 5, a search for 4 starts at the last member (5), steps back to 2,
        // which is smaller, and ends with nothing found.
        if (all[i].dispid == dispid) return &all[i];
        if (all[i].dispid < dispid) break;
    }
    return nullptr;
}

Status invokeByName(Dispatch& object, std::string_view name, InvokeKind kind, std::span<Variant> args,
                    Variant* result, ErrorInfo* error) {
    std::optional<DispId> id = object.dispIdOf(name);
    if (!id) return Status::UnknownName;
    return object.invoke(*id, kind, args, result, error);
}

namespace dispatch_detail {

// The converted variant ends with this call, so the ANSI text is kept in the Arg itself.
Status Arg<const char*>::load(const Variant& in) {
    Variant converted;
    Status s = in.changeType(VarType::String, converted);
    if (s != Status::Ok) return s;
    text = converted.get<AutoString>()->toAnsi();
    return Status::Ok;
}

std::string describeFailure(const CallOutcome& outcome) {
    std::string text(statusText(outcome.status));
    // badArgument counts from 0 and is negative when no argument is to blame; 0 reads as "argument
    // 1: ...".
    if (outcome.badArgument >= 0 &&
        (outcome.status == Status::TypeMismatch || outcome.status == Status::Overflow))
        text = "argument " + std::to_string(outcome.badArgument + 1) + ": " + text;
    return text;
}

}  // namespace dispatch_detail

}  // namespace plat
