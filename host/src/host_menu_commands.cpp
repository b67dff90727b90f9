// The host menus: the site's entries built into the teller application's
// menus, and the engine's own menu commands (on-line, logging, tracing the
// next posting, printing the host error log).
#include "offline_host.h"

#include "comm_driver.h"
#include "host/host_menu_build.h"
#include "host_callbacks.h"

#include "platform/config/profile.h"
#include "platform/ui/menu.h"
#include "platform/ui/menu_map.h"
#include "platform/ui/menu_object.h"
#include "platform/ui/message_box.h"
#include "support/product_path.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

namespace marten {

namespace {

constexpr std::int32_t kHostLoggingOn = 2;
constexpr const char* kHostErrorLog = "HostLog.txt";
constexpr const char* kHostErrorLogMissing = "Host Error log not found!";
// What is printed after the log: ten line feeds.
constexpr const char* kTenLineFeeds = "\n\n\n\n\n\n\n\n\n\n";

// The engine's command of a menu command identifier, 16 bits as the teller
// application passes it.
std::int16_t EngineCommand(std::int16_t command) { return static_cast<std::int16_t>(command - kMenuCommandBase); }

constexpr std::int16_t kOnLineCommand = kOnLineItem - kMenuCommandBase;
constexpr std::int16_t kHostLoggingCommand = kHostLoggingItem - kMenuCommandBase;
constexpr std::int16_t kTraceNextPostingCommand = kTraceNextPostingItem - kMenuCommandBase;
constexpr std::int16_t kPrintHostErrorLogCommand = kPrintHostErrorLogItem - kMenuCommandBase;

// The host menu (the sixth of the bar) when it holds the logging item and the
// item reads as the logging item; nullptr otherwise.
plat::Menu* MenuWithLoggingItem(const std::int32_t* menuObject) {
    plat::Menu* bar = plat::menuOfObject(menuObject);
    plat::Menu* host = bar ? bar->subMenu(kOnLineMenuPosition) : nullptr;
    const plat::MenuItem* item = host ? host->findItem(kHostLoggingItem) : nullptr;
    // The text is read as the teller application's menus give it: 255 bytes.
    if (!item || std::string_view(item->text).substr(0, 255).find(kHostLoggingText) == std::string_view::npos)
        return nullptr;
    return host;
}

void ShowLoggingItem(plat::Menu& host, bool on) {
    host.setItemText(kHostLoggingItem, kHostLoggingText);
    host.checkItem(kHostLoggingItem, on);
}

// The teller application cannot go on without its menus: the help desk finds
// why on standard error, the teller is told, and the process ends at once.
[[noreturn]] void EndProcessOnMenuDatabaseError(const std::string& detail) {
    std::fprintf(stderr, "marten: %s\nmarten: %s\n", kMenuDatabaseErrorMessage, detail.c_str());
    std::fflush(stderr);
    plat::messageBox({kMenuDatabaseErrorMessage, "Marten", plat::MessageIcon::Stop});
    std::fflush(nullptr);
    std::_Exit(EXIT_FAILURE);
}

}  // namespace

bool COfflineHost::BuildHostMenus(std::int32_t* menu) {
    pMenuObject = menu;
    // Without the teller application's menu map there is nothing to build
    // into; the logging item is still set.
    if (plat::MenuMap* map = pCallbacks ? plat::MenuMap::fromAddress(pCallbacks->HostMenuMap()) : nullptr) {
        const HostMenuBuild build = BuildHostMenusFromFile(support::HostDbPath(), *map);
        if (build.failure == HostMenuBuild::Failure::Database) EndProcessOnMenuDatabaseError(build.detail);
        if (build.failure == HostMenuBuild::Failure::Append) {
            plat::messageBox({kMenuAppendFailedMessage, "Marten"});
            return false;
        }
    }
    lLogLevel = plat::getProfileInt(support::BankIniPath(), "Settings", "Host Logging", 0);
    if (lLogLevel < 0 || lLogLevel > kHostLoggingOn) lLogLevel = 0;
    ShowHostLoggingItem();
    return false;
}

void COfflineHost::ShowHostLoggingItem() {
    if (plat::Menu* host = MenuWithLoggingItem(pMenuObject)) ShowLoggingItem(*host, lLogLevel != 0);
}

bool COfflineHost::OnTransaction(std::int16_t command, std::int32_t* menu) {
    switch (EngineCommand(command)) {
    case kOnLineCommand: ToggleOnLine(); break;
    case kHostLoggingCommand: ToggleHostLogging(menu); break;
    case kTraceNextPostingCommand: bLogNextTran = true; break;
    case kPrintHostErrorLogCommand: PrintHostErrorLog(); break;
    default: break;
    }
    return true;
}

void COfflineHost::ToggleOnLine() {
    if (bManualOffLine || lStatus == kHostOffLine) (void)Revive();
    else GoOffLine();
}

void COfflineHost::ToggleHostLogging(const std::int32_t* menu) {
    pMenuObject = menu;
    plat::Menu* host = MenuWithLoggingItem(menu);
    if (!host) return;
    const bool on = lLogLevel == 0;
    lLogLevel = on ? kHostLoggingOn : 0;
    ShowLoggingItem(*host, on);
    plat::messageBox({on ? "Host Logging Turned On" : "Host Logging Turned Off", "Marten"});
    if (pComm) pComm->EnableLogging(static_cast<std::int16_t>(lLogLevel));
    (void)plat::writeProfileString(support::BankIniPath(), "Settings", "Host Logging", std::to_string(lLogLevel));
}

void COfflineHost::PrintHostErrorLog() {
    std::ifstream in(support::ProductPath(true) + kHostErrorLog, std::ios::binary);
    if (!in) {
        plat::messageBox({kHostErrorLogMissing, "Marten"});
        return;
    }
    // Line by line as the file holds them, then the empty text of the read
    // that finds the end.
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (pCallbacks) pCallbacks->Print(line.c_str(), 1);
    }
    if (pCallbacks) {
        pCallbacks->Print("", 1);
        pCallbacks->Print(kTenLineFeeds, 1);
    }
}

}  // namespace marten
