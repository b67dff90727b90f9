// Simulation for one run: Marten reads [Settings] Simulation of Corvid.ini in
// the Windows directory as it starts, so teller --sim sets it there before
// the object is created and puts the earlier value back (or removes the key
// it added) when the switch is destroyed.
//
// Rule: turn it on before the object is created, and let it outlive the
// object, whose modules read the setting while they run.
#pragma once

#include "platform/base/result.h"

#include <optional>
#include <string>

namespace teller {

class HostSimulationSwitch {
public:
    HostSimulationSwitch() = default;
    ~HostSimulationSwitch();
    HostSimulationSwitch(const HostSimulationSwitch&) = delete;
    HostSimulationSwitch& operator=(const HostSimulationSwitch&) = delete;

    plat::Result<void> turnOn();

private:
    bool on_ = false;
    std::optional<std::string> earlier_;   // none: the key was not there
};

}  // namespace teller
