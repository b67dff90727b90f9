// Settings the engine reads from the module's profile (the teller
// application's Corvid.ini once the module has started) each time it needs
// them. The value is kept behind a watch of the file's directory, so a change
// by another program takes effect within 100 ms, one by this process at once.
#pragma once

namespace marten {

// "Simulation" in section "Settings": non-zero means canned replies, no host.
bool SimulationSetting();

}  // namespace marten
