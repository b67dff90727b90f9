// Settings the engine reads from the module's profile (the teller
// application's Corvid.ini once the module has started) each time it needs
// them. The value is kept behind a watch of the file's directory, so a change
// by another program takes effect within 100 ms, one by this process at once.
#pragma once

#include "host/host_code_map.h"

namespace marten {

// "Simulation" in section "Settings": non-zero means canned replies, no host.
bool SimulationSetting();

// "Transaction Logging" in section "Settings": non-zero appends each command
// lookup to ovtrans.log.
bool TransactionLoggingSetting();

// "InstallationHostID" and "InstallationBankID" in section "Settings": whose
// rows of the host-code table apply here; 0 (the default) means only the
// generic rows. Read afresh on each call.
HostInstallation InstallationSetting();

}  // namespace marten
