#include "support/product_path.h"

#include "support/module_app_access.h"

#include "platform/config/directories.h"
#include "platform/automation/module_app.h"
#include "platform/config/profile.h"

namespace support {

namespace {

constexpr const char* kSection = "Settings";
constexpr const char* kKey = "Corvid Path";
constexpr std::size_t kMaxProductPath = 259;
// The locator value is read back with at most 259 characters; a longer
// current directory would be recorded, and later read back, cut short.
constexpr std::size_t kMaxCurrentDirectory = 258;

std::string recordedProductPath() {
    std::string path = plat::getProfileString(LocatorPath(), kSection, kKey, "", kMaxProductPath);
    TrimPath(path);
    return path;
}

// A current directory too long to be recorded is treated like a failed read:
// an empty product directory, rather than a cut path that names some other
// directory.
std::string usableCurrentDirectory() {
    std::string dir = plat::currentDirectory();
    if (dir.size() > kMaxCurrentDirectory) return {};
    TrimPath(dir);
    return dir;
}

void recordProductPath(const std::string& path) {
    // A workstation without a Windows directory yet gets one; when that is
    // impossible the search carries on with the path unrecorded.
    if (!plat::ensureDirectory(plat::windowsDirectory()).ok()) return;
    (void)plat::writeProfileString(LocatorPath(), kSection, kKey, path);
}

}  // namespace

bool TrimPath(std::string& path) {
    if (path.empty()) return false;
    if (path.back() == '/') path.pop_back();
    return true;
}

std::string LocatorPath() {
    std::string windows = plat::windowsDirectory();
    TrimPath(windows);
    return windows + "/corvid.ini";
}

std::string FindProductPath() {
    std::string path = recordedProductPath();
    if (path.empty()) {
        path = usableCurrentDirectory();
        if (!path.empty()) recordProductPath(path);
    }
    if (plat::ModuleApp* app = moduleApp()) app->setProductDirectory(path);
    return path;
}

std::string ProductPath(bool withSeparator) {
    std::string path;
    if (plat::ModuleApp* app = moduleApp(); app && !app->productDirectory().empty())
        path = app->productDirectory();
    else
        path = plat::getProfileString(LocatorPath(), kSection, kKey, "", kMaxProductPath);
    TrimPath(path);
    if (withSeparator) path += '/';
    return path;
}

std::string BankIniPath() { return ProductPath(true) + "viriza.ini"; }

std::string HostDbPath() { return ProductPath(true) + "host.mdb"; }

std::string AuditDirectory() { return recordedProductPath() + "/"; }

}  // namespace support
