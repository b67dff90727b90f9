// The automation registry: which module serves which class.
//
// A text file (an INI profile, one section per ProgID) maps ProgID <-> class
// identifier <-> module path:
//
//     [Marten.HostTarget]
//     CLSID={...}
//     Module=/home/teller/corvid/build/lib/Marten.so
//
// The file is $CORVID_REGISTRY; else, for a program running from a build
// tree's bin/ folder, that build tree's registry.ini; else registry.ini in the
// user's configuration directory (~/.config/corvid). It is read afresh on every
// lookup.
#pragma once

#include "platform/automation/class_id.h"
#include "platform/base/result.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct ClassRegistration {
    std::string progId;
    ClassId classId;
    std::string modulePath;
};

std::string registryPath();

Result<void> registerClass(const ClassRegistration& entry);
Result<void> unregisterClass(std::string_view progId);

std::optional<ClassRegistration> findByProgId(std::string_view progId);
std::optional<ClassRegistration> findByClassId(const ClassId& classId);
std::vector<ClassRegistration> registeredClasses();

}  // namespace plat
