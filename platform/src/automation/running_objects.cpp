/*
 * Holds the process-wide table of running objects, which are registered under a class ID and
 * looked up by it. Registration returns a cookie, and that cookie is what revokes the entry later.
 * Strong entries keep their object alive, while weak ones rely on forgetWeakRegistrations being
 * called as the object dies.
 */
#include "platform/automation/running_objects.h"

#include "platform/automation/dispatch.h"
#include "automation/running_objects_internal.h"

#include <algorithm>
#include <vector>

namespace plat {

namespace {

struct Entry {
    std::uint32_t cookie;
    ClassId classId;
    Dispatch* object;     // weak entries hold no reference
    DispatchPtr strong;   // set for strong entries
};

struct Table {
    std::vector<Entry> entries;
    std::uint32_t nextCookie = 1;
};

Table& table() {
    static Table* t = new Table;   // never destroyed: objects may die during static destruction
    return *t;
}

}  // namespace

Result<std::uint32_t> registerActiveObject(const ClassId& classId, Dispatch* object, Registration kind) {
    if (!object) return Error::ofStatus(Status::InvalidArgument, "no object to register");
    Table& t = table();
    Entry e{t.nextCookie++, classId, object, {}};
    // After 4294967295 the counter wraps to 0 and is moved on to 1, so 0 is not handed out as a
    // cookie.
    if (t.nextCookie == 0) t.nextCookie = 1;
    if (kind == Registration::Strong) e.strong = DispatchPtr(object);
    t.entries.push_back(std::move(e));
    return t.entries.back().cookie;
}

Result<void> revokeActiveObject(std::uint32_t cookie) {
    Table& t = table();
    auto it = std::find_if(t.entries.begin(), t.entries.end(), [&](const Entry& e) { return e.cookie == cookie; });
    if (it == t.entries.end())
        return Error::ofStatus(Status::InvalidArgument, "no running-object registration " + std::to_string(cookie));
    // Releasing the last reference can destroy the object, whose weak registrations are then
    // erased from this same vector. That must not happen in the middle of the erase below.
    DispatchPtr keep = std::move(it->strong);   // released after the entry is gone
    t.entries.erase(it);
    return success();
}

Result<DispatchPtr> getActiveObject(const ClassId& classId) {
    Table& t = table();
    // Searching from the back makes the latest registration of a class win.
    for (auto it = t.entries.rbegin(); it != t.entries.rend(); ++it)
        if (it->classId == classId) return DispatchPtr(it->object);
    return Error::ofStatus(Status::NotActive, "no running object of class " + classId.toString());
}

namespace detail {

void forgetWeakRegistrations(const Dispatch* object) {
    auto& entries = table().entries;
    std::erase_if(entries, [&](const Entry& e) { return e.object == object && !e.strong; });
}

}  // namespace detail

}  // namespace plat
