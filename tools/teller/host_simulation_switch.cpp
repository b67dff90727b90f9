#include "host_simulation_switch.h"

#include "platform/config/profile.h"

namespace teller {

namespace {

constexpr const char* kFile = "Corvid.ini";
constexpr const char* kSection = "Settings";
constexpr const char* kKey = "Simulation";
// A value no setting holds, to tell a missing key from an empty one.
constexpr const char* kMissing = "\x01missing";

}  // namespace

plat::Result<void> HostSimulationSwitch::turnOn() {
    const std::string earlier = plat::getProfileString(kFile, kSection, kKey, kMissing);
    if (earlier != kMissing) earlier_ = earlier;
    auto written = plat::writeProfileString(kFile, kSection, kKey, "1");
    if (!written) return written;
    on_ = true;
    return {};
}

HostSimulationSwitch::~HostSimulationSwitch() {
    if (!on_) return;
    if (earlier_) (void)plat::writeProfileString(kFile, kSection, kKey, *earlier_);
    else (void)plat::deleteProfileKey(kFile, kSection, kKey);
}

}  // namespace teller
