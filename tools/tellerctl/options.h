// tellerctl's command line. Each option with a value takes it as the next
// argument (--progid Plover.CommTarget) or after '=' (--progid=Plover.CommTarget).
// Every other argument that does not start with "--" is a call.
#pragma once

#include "verify_table.h"

#include "platform/headless/desktop_settings.h"
#include "platform/base/result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tellerctl {

struct Options {
    std::string progId = "Marten.HostTarget";
    std::string script;
    std::string uiScript;      // --ui, --transcript, --snapshot: the desktop settings,
    std::string transcript;    // over the environment's when given (desktopSettings())
    std::string snapshotDir;
    bool uiScriptGiven = false;
    bool transcriptGiven = false;
    bool snapshotDirGiven = false;
    bool list = false;
    bool help = false;
    bool version = false;
    bool verbose = false;      // name every dialog on standard error as it opens
    std::int32_t authority = 1;      // the override verification's answer for any ID, without a table
    bool authorityGiven = false;
    VerifyTable verify;              // from --verify; main adds --verify-file's
    std::string verifyFile;
    int timeoutSeconds = 0;   // 0: none
    std::vector<std::string> calls;

    // Whether there is anything to run: calls, a script or --list.
    bool hasWork() const { return list || !script.empty() || !calls.empty(); }

    // The environment's desktop settings with each one given here in its
    // place; an empty value given (--ui=) turns that setting off.
    plat::DesktopSettings desktopSettings(plat::DesktopSettings environment) const;
};

// `args` without the program name; an error names the option and what it needs.
plat::Result<Options> ParseOptions(const std::vector<std::string>& args);

}  // namespace tellerctl
