// regsvr: registers an automation server module in the registry, or
// unregisters it, by calling the module's own DllRegisterServer or
// DllUnregisterServer.
//
//     regsvr [-u] [-s] MODULE.so
//
// The registry is the one every program of this platform uses
// ($CORVID_REGISTRY, else the build tree's or the user's). The module is only
// loaded, not started. Some modules succeed at unregistering and keep their
// entries (a reinstall finds them in place); regsvr reads the registry
// afterwards to say which happened.
#include "product_version.h"

#include "platform/automation/registry.h"
#include "platform/automation/server_module.h"
#include "platform/base/status.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr const char* kUsage = "usage: regsvr [-u] [-s] MODULE\n"
                               "  -u  unregister instead of register\n"
                               "  -s  silent: print nothing on success\n"
                               "  -h, --help  this text\n"
                               "  --version   the product's version\n";

// A bad command line: why, then the usage, on standard error.
int usageError(const std::string& why) {
    std::fprintf(stderr, "regsvr: %s\n%s", why.c_str(), kUsage);
    return 2;
}

// Whether the registry still holds a class served from `modulePath`.
bool stillRegistered(const std::string& modulePath) {
    for (const plat::ClassRegistration& entry : plat::registeredClasses())
        if (entry.modulePath == modulePath) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    bool unregister = false;
    bool silent = false;
    std::string path;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "-u") unregister = true;
        else if (arg == "-s") silent = true;
        else if (arg == "-h" || arg == "--help") return std::fputs(kUsage, stdout), 0;
        else if (arg == "--version") return std::printf("regsvr %s\n", corvid::kProductVersion), 0;
        else if (!arg.empty() && arg[0] == '-') return usageError("unknown option " + std::string(arg));
        else if (path.empty()) path = arg;
        else return usageError("one module at a time: " + path + " and " + std::string(arg));
    }
    if (path.empty()) return usageError("no module given");

    char resolved[4096];
    if (!realpath(path.c_str(), resolved)) {
        std::fprintf(stderr, "regsvr: %s: no such module\n", path.c_str());
        return 1;
    }
    void* handle = dlopen(resolved, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "regsvr: cannot load %s: %s\n", resolved, dlerror());
        return 1;
    }
    const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    auto fn = reinterpret_cast<plat::exports::RegisterServer>(dlsym(handle, entry));
    if (!fn) {
        std::fprintf(stderr, "regsvr: %s does not export %s\n", resolved, entry);
        dlclose(handle);
        return 1;
    }
    auto status = static_cast<plat::Status>(fn());
    dlclose(handle);
    if (status != plat::Status::Ok) {
        std::fprintf(stderr, "regsvr: %s failed in %s: %s (0x%08X)\n", entry, resolved,
                     std::string(plat::statusText(status)).c_str(), static_cast<unsigned>(status));
        return 1;
    }
    if (silent) return 0;
    if (unregister && stillRegistered(resolved))
        std::printf("%s: the module keeps its registration in %s\n", resolved, plat::registryPath().c_str());
    else
        std::printf("%s %s in %s\n", unregister ? "unregistered" : "registered", resolved,
                    plat::registryPath().c_str());
    return 0;
}
