// Settings the engine reads from the module's profile (the teller
// application's Corvid.ini once the module has started) each time it needs
// them, so a change takes effect at once.
#pragma once

namespace marten {

// "Simulation" in section "Settings": non-zero means canned replies, no host.
bool SimulationSetting();

}  // namespace marten
