/*
 * Resolves the ProgID to a class, then takes a running instance or, if there is none, creates one;
 * each failing step leaves through one helper that shows its message and returns nothing.
 */
#include "module_binding.h"

#include "marten_strings.h"

#include "platform/ui/message_box.h"
#include "platform/automation/object_creation.h"
#include "platform/automation/running_objects.h"

namespace marten {

namespace {

std::optional<BoundServer> refuse(int message) {
    plat::messageBox({LoadMartenString(message), "Marten", plat::MessageIcon::Warning});
    return std::nullopt;
}

}  // namespace

std::optional<BoundServer> BindServer(std::string_view progId, const BindingMessages& messages) {
    auto classId = plat::classIdFromProgId(progId);
    if (!classId) return refuse(messages.notRegistered);
    BoundServer bound{classId.value(), {}, false};
    if (auto running = plat::getActiveObject(bound.classId); running) {
        // A running instance without an interface ends the attempt: falling through to creation
        // would put a second server beside it.
        if (!running.value()) return refuse(messages.notAnswering);
        bound.object = std::move(running.value());
        return bound;
    }
    auto created = plat::createObject(bound.classId);
    if (!created || !created.value()) return refuse(messages.notCreated);
    bound.object = std::move(created.value());
    bound.created = true;
    return bound;
}

}  // namespace marten
