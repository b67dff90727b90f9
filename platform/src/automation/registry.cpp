/*
 * Keeps the list of automation classes in a profile file, with one section per programmatic ID
 * that holds the class ID and the module path. Calls work out the path and go to the file afresh,
 * as nothing is cached here. Lookup by programmatic ID goes through the section names, while
 * lookup by class ID filters the full list from registeredClasses.
 */
#include "platform/automation/registry.h"

#include "base/text_compare.h"
#include "platform/config/directories.h"
#include "platform/config/profile.h"
#include "platform/base/status.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace plat {

namespace {

constexpr std::string_view kClassIdKey = "CLSID";
constexpr std::string_view kModuleKey = "Module";

// A section counts as a registration only if its class ID parses and its module is not empty.
// Otherwise it reads as absent.
std::optional<ClassRegistration> entryOf(const std::string& file, const std::string& progId) {
    std::string id = getProfileString(file, progId, kClassIdKey, "", 64);
    std::string module = getProfileString(file, progId, kModuleKey, "", 4096);
    std::optional<ClassId> classId = ClassId::parse(id);
    if (!classId || module.empty()) return std::nullopt;
    return ClassRegistration{progId, *classId, module};
}

}  // namespace

std::string registryPath() {
    if (const char* env = std::getenv("CORVID_REGISTRY"); env && *env) return env;
    // A program in <build>/bin belongs to a build tree, which keeps its own registry.
    std::string exeDir = executableDirectory();
    // For a program in /work/build/bin this gives /work/build/registry.ini, provided
    // /work/build/CMakeCache.txt exists. With the error_code, a failed check counts as no instead
    // of throwing.
    if (!exeDir.empty()) {
        std::filesystem::path bin(exeDir);
        std::filesystem::path build = bin.parent_path();
        std::error_code ec;
        if (bin.filename() == "bin" && std::filesystem::exists(build / "CMakeCache.txt", ec))
            return (build / "registry.ini").string();
    }
    return joinPath(joinPath(userConfigDirectory(), "corvid"), "registry.ini");
}

Result<void> registerClass(const ClassRegistration& entry) {
    std::string file = registryPath();
    std::filesystem::path dir = std::filesystem::path(file).parent_path();
    // A bare file name has no parent path, so there is no directory to create.
    if (!dir.empty())
        if (Result<void> made = ensureDirectory(dir.string()); !made) return made;
    if (Result<void> r = writeProfileString(file, entry.progId, kClassIdKey, entry.classId.toString()); !r) return r;
    return writeProfileString(file, entry.progId, kModuleKey, entry.modulePath);
}

Result<void> unregisterClass(std::string_view progId) {
    return deleteProfileKey(registryPath(), progId, "");
}

// Case is ignored, and the result carries the spelling found in the file. The first matching
// section decides, even when it is incomplete and gives nothing.
std::optional<ClassRegistration> findByProgId(std::string_view progId) {
    std::string file = registryPath();
    for (const std::string& section : profileSections(file))
        if (detail::equalsNoCase(section, progId)) return entryOf(file, section);
    return std::nullopt;
}

std::optional<ClassRegistration> findByClassId(const ClassId& classId) {
    // The loop keeps the temporary vector alive, and moving an element out of it is fine because
    // the vector is dropped on return.
    for (ClassRegistration& e : registeredClasses())
        if (e.classId == classId) return std::move(e);
    return std::nullopt;
}

std::vector<ClassRegistration> registeredClasses() {
    std::string file = registryPath();
    std::vector<ClassRegistration> all;
    for (const std::string& section : profileSections(file))
        if (auto e = entryOf(file, section)) all.push_back(std::move(*e));
    return all;
}

}  // namespace plat
